#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BottomSlotsManager.h"
#include "board/HolesScene.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/SlotsController.h"
#include "platform/engine/Context.h"
#include "platform/render/WorldText.h"
#include "platform/sdk/Analytics.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/TrackedEvents.h"

namespace Plonq::test {

// The board singleton, the hole row built from the shipped scene values, analytics on file and the
// holes' hooks replaced by fakes: cells are plain objects the test places, and every bulk call is counted.
class HolesTest : public BoardTest {
 public:
  HolesTest() {
    analytics = platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
    MainGameUI::Isjili = false;
    auto& h = BottomSlotsManager::hooks();
    h.boardHasCell = [this](ObstacleType t) {
      for (ObstacleType c : cellsOnBoard)
        if (c == t) return true;
      return false;
    };
    h.getObstacle = [this](ObstacleType t, int area) -> ObstacleController* {
      // Like the board, a bomb may go to a cell of any area.
      if (t == ObstacleType::boom)
        for (auto& c : freeCell)
          if (c) return c.get();
      if (area < 0 || area >= 3 || !freeCell[area]) return nullptr;
      return freeCell[area].get();
    };
    h.setCellType = [this](ObstacleController* cell, ObstacleType t) { turned.push_back({cell, t}); };
    h.allEntityToCoin = [this] { ++entityToCoin; };
    h.allEmptyToCoin = [this] { ++emptyToCoin; };
    h.entityToMoney = [this](int n) { toMoney.push_back(n); };
    h.cellSprite = [](ObstacleType) { return std::string("cell_coin"); };
    h.slotMachineRunning = [this] { return machineRunning; };
    h.startSlotMachine = [this] { ++machineStarts; };
    h.enterLottery = [this](const std::string& from, bool) { lotteryFrom.push_back(from); };
  }
  ~HolesTest() override {
    engine.scene().Clear();
    BottomSlotsManager::ResetHooks();
    MainGameUI::Isjili = false;
    platform::Context::Remove<platform::Analytics>();
  }

  void SetGate(bool open) {
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }

  // A returning player's row with the rewards gate open, half a second after it was built.
  void Open() {
    SetGate(true);
    PlayerDataManager::NewPlayer(false);
    Build();
    RunFor(0.5);
  }

  // Camera, board singleton and the hole row; the opening assignment of the row's start has run.
  BottomSlotsManager* Build() {
    MakePool();
    {
      platform::Scene::BuildScope build(scene());
      board = scene().CreateObject("Board");
      row = HolesScene::Build(scene(), &board->transform());
    }
    Steps(2);
    return row;
  }
  SlotsController* Hole(size_t i) const { return BottomSlotsManager::bottomslotsControllersList.at(i).get(); }
  std::vector<SlotsType> Shown() const {
    std::vector<SlotsType> out;
    for (auto& r : BottomSlotsManager::bottomslotsControllersList) out.push_back(r->slotsProp.type);
    return out;
  }
  // The hole table becomes one band of these rows.
  void Rows(std::vector<SlotsProp> rows) {
    row->slotsPropConfig = {{kSlotsPropConfigKey, 10000000000LL, std::move(rows)}};
  }
  // A cell standing on the board at `pos`, offered by the fake board for `area`.
  ObstacleController* PlaceCell(int area, platform::Vec3 pos) {
    platform::GameObject* go = scene().CreateObject("Cell" + std::to_string(area));
    go->transform().setPosition(pos);
    auto* c = go->AddComponent<ObstacleController>();
    freeCell[area] = c;
    return c;
  }

  // The properties of every tracked event of this name, in order.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    return plonq::test::TrackedEvents(analytics, name);
  }

  // Lines the holes and their pools logged.
  std::vector<std::string> HoleLogs() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.text.rfind("holes", 0) == 0 || l.text.rfind("PoolManager", 0) == 0) out.push_back(l.text);
    return out;
  }

  platform::Analytics* analytics = nullptr;
  platform::GameObject* board = nullptr;
  BottomSlotsManager* row = nullptr;

  std::vector<ObstacleType> cellsOnBoard;
  platform::Ref<ObstacleController> freeCell[3];
  std::vector<std::pair<ObstacleController*, ObstacleType>> turned;
  int entityToCoin = 0, emptyToCoin = 0, machineStarts = 0;
  std::vector<int> toMoney;
  std::vector<std::string> lotteryFrom;
  bool machineRunning = false;
};

inline SlotsProp P(SlotsType t, int32_t qty = 0, double w = 0) { return SlotsProp{t, qty, w}; }

}  // namespace Plonq::test
