#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/MainGameUI.h"
#include "board/MainGameView.h"
#include "board/SlotMachineItem.h"
#include "board/SlotMachineManager.h"
#include "board/SlotMachineScene.h"
#include "platform/android/Vibrator.h"
#include "platform/engine/Context.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdk/Analytics.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/M_SDK.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/TrackedEvents.h"

namespace Plonq::test {

inline SlotMachine Row(SlotMachineType t, double w, double ad = 0, std::string img = "", int32_t qty = 0) {
  SlotMachine r;
  r.type = t;
  r.probability = w;
  r.adProbability = ad;
  r.img = std::move(img);
  r.addQty = qty;
  return r;
}

// The board singleton, a ball pool and the machine, background and main view built from the shipped
// scene values, with analytics on file; the board changes of the outcomes are recorded instead of
// made.
class SlotsTest : public BoardTest {
 public:
  SlotsTest() {
    analytics = platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
    MainGameUI::Isjili = false;
    SlotMachineManager::hooks().changeBoard = [this](SlotMachineType t, int32_t qty) {
      boardChanges.emplace_back(t, qty);
    };
    platform::Vibrator::ClearHistory();
  }
  ~SlotsTest() override {
    engine.scene().Clear();
    SlotMachineManager::ResetHooks();
    MainGameUI::Isjili = false;
    platform::Context::Remove<platform::Analytics>();
  }

  void SetGate(bool open) {
    PlayerStateHooks::Current().isRewardClosed = [open] { return !open; };
  }

  SlotMachineManager* Build() {
    MakePool();
    {
      platform::Scene::BuildScope build(scene());
      board = scene().CreateObject("Board");
      machine = SlotMachineScene::Build(scene(), &board->transform(), nullptr);
    }
    Steps(2);
    return machine;
  }
  // The slot table becomes one band of these rows.
  void Rows(std::vector<SlotMachine> rows) {
    machine->slot777Config = {{kSlot777ConfigKey, 10000000000LL, std::move(rows)}};
  }
  SlotMachineItem* Reel(size_t i) const { return machine->slotMachineItems.at(i).get(); }
  // The looks the three reels landed on.
  std::vector<std::string> Line() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < 3; ++i) {
      platform::SpriteRenderer* s = Reel(i)->lastSpriteTemp.get();
      out.push_back(s ? s->sprite() : std::string());
    }
    return out;
  }
  static bool ThreeOfAKind(const std::vector<std::string>& line) {
    return line.size() == 3 && line[0] == line[1] && line[1] == line[2];
  }

  // The properties of every tracked event of this name, in order.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    return plonq::test::TrackedEvents(analytics, name);
  }

  platform::Analytics* analytics = nullptr;
  platform::GameObject* board = nullptr;
  SlotMachineManager* machine = nullptr;
  std::vector<std::pair<SlotMachineType, int32_t>> boardChanges;
};

}  // namespace Plonq::test
