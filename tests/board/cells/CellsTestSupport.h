#pragma once
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ad_offers/BtnAdController.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "tests/board/BoardTestSupport.h"

namespace Plonq::test {

// A board of cells on a grid under a cell manager, with the board singleton. The manager's tables
// are the small ones below unless a test passes its own; the build at scene start places nothing
// but the rainbow, and `Set` then gives the cells the types a test wants.
class CellsTest : public BoardTest {
 public:
  using T = ObstacleType;

  ~CellsTest() override {
    MainGameUI::Isjili = false;
    ObstacleManager::boardSuspended = nullptr;
  }

  // Refill weights that always draw `outcome` (coin, money or entity), for all eight tables.
  static nlohmann::json Weights(const char* outcome) {
    nlohmann::json w = {{"coin", 0}, {"money", 0}, {"entity", 0}};
    w[outcome] = 1;
    return w;
  }
  static nlohmann::json RefillBand(float threshold, const char* outcome) {
    nlohmann::json band = {{"createObstacleThreshold", threshold}};
    for (int k = 0; k < 3; ++k) band["hitCoin"][std::to_string(k)] = Weights(outcome);
    for (int k = 3; k < 8; ++k) band["hitMoney"][std::to_string(k)] = Weights(outcome);
    return band;
  }
  static ObstacleTables Tables(nlohmann::json create, nlohmann::json hitCreate, nlohmann::json hitCoin) {
    ObstacleTables t;
    t.Parse(create, hitCreate, hitCoin);
    return t;
  }
  // Builds nothing, refills always with coin cells, pays 10 coins per hit.
  static ObstacleTables DefaultTables() {
    return Tables({{"1000000000", nlohmann::json::array()}}, {{"1000000000", RefillBand(1.0f, "coin")}},
                  {{"1000000", 10}});
  }

  static std::vector<ObstacleConfig> Configs() {
    return {{T::entity, 1, "cell_grey"},
            {T::coin, 5, "cell_coin"},
            {T::money, 3, "cell_money"},
            {T::lightCoin, 3, "cell_light_coin"},
            {T::iceMoney, 3, "cell_ice_money"},
            {T::boom, 1, "cell_bomb"},
            {T::bigMoney, 5, "cell_big_money"},
            {T::bigCoin, 1, "cell_big_coin"},
            {T::bigbigMoney, 1, "cell_bigbig_money"},
            {T::rainBow, 1, "cell_rainbow"}};
  }

  // `rows` x `cols` cells `gap` apart, centred on the origin; row r goes to area r % 3.
  void MakeBoard(int rows, int cols, float gap = 3.0f, ObstacleTables tables = DefaultTables()) {
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    game = scene().CreateObject("GameManager")->AddComponent<GameManager>();
    platform::GameObject* root = scene().CreateObject("ObstacleManager");
    std::vector<platform::Transform*> areas;
    for (int a = 0; a < 3; ++a)
      areas.push_back(&scene().CreateObject("Area", &root->transform())->transform());
    for (int r = 0; r < rows; ++r) {
      platform::GameObject* row = scene().CreateObject("Row", areas[static_cast<size_t>(r % 3)]);
      for (int c = 0; c < cols; ++c) {
        platform::GameObject* go = scene().CreateObject("Obstacle", &row->transform());
        go->transform().setPosition({(c - (cols - 1) * 0.5f) * gap, (r - (rows - 1) * 0.5f) * -gap, 0});
        go->AddComponent<platform::SpriteRenderer>();
        go->AddComponent<platform::CircleCollider2D>(0.3f);
        platform::GameObject* light = scene().CreateObject("light", &go->transform());
        light->AddComponent<platform::SpriteRenderer>();
        cells.push_back(go->AddComponent<ObstacleController>());
      }
    }
    mgr = root->AddComponent<ObstacleManager>();
    mgr->obstacleConfig = Configs();
    mgr->tables = std::move(tables);
  }

  // Wakes the board and lets the opening build run.
  void Start() { Steps(2); }

  void Set(std::initializer_list<std::pair<size_t, T>> types) {
    for (auto [i, t] : types) cells.at(i)->setObstacleType(t);
  }
  void SetAll(T t) {
    for (ObstacleController* c : cells) c->setObstacleType(t);
  }
  int Count(T t) const {
    int n = 0;
    for (ObstacleController* c : cells) n += c->obstacleType() == t;
    return n;
  }
  int NonEmpty() const { return static_cast<int>(cells.size()) - Count(T::empty); }

  static void OpenGate() {
    PlayerStateHooks::Current().isRewardClosed = [] { return false; };
  }
  // Hits a cell until it empties (at most its hit points plus one).
  void HitUntilEmpty(ObstacleController* c) {
    for (int i = 0; i < 20 && c->obstacleType() != T::empty; ++i) c->Hit();
  }

  bool Logged(const std::string& part) const {
    for (const auto& l : log.lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  ObstacleManager* mgr = nullptr;
  std::vector<ObstacleController*> cells;
};

}  // namespace Plonq::test
