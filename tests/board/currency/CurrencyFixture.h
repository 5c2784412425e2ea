#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BigMoneyMgr.h"
#include "board/GameManager.h"
#include "board/M_CoinParitcle.h"
#include "helpers/event/M_EventManager.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "tests/support/LogCapture.h"

namespace Plonq::test {

// Counts one bus event and records the balance read when it is raised.
class BusProbe {
 public:
  using Id = Zorvy::Helper::Event::M_EventID;
  BusProbe(Id id, std::function<int64_t()> read) : id_(id), read_(std::move(read)) {
    Zorvy::Helper::Event::M_EventManager::Instance().AddEventListener(id_, Handler());
  }
  ~BusProbe() { Zorvy::Helper::Event::M_EventManager::Instance().RemoveEventListener(id_, Handler()); }
  BusProbe(const BusProbe&) = delete;
  BusProbe& operator=(const BusProbe&) = delete;

  int count() const { return static_cast<int>(seen.size()); }
  std::vector<int64_t> seen;

 private:
  Zorvy::Helper::Event::M_EventManager::OnEventHandler Handler() {
    return {this, "probe", [this](Zorvy::Helper::Event::M_Event&) { seen.push_back(read_()); }};
  }
  Id id_;
  std::function<int64_t()> read_;
};

// The board's singleton with its own flight area, on a virtual clock with an in-memory player state.
// No screen hub: the rising texts have nowhere to show, which the road must tolerate.
class CurrencyTest : public ::testing::Test {
 protected:
  CurrencyTest() {
    platform::Context::Set<platform::PrefsStore>(platform::PrefsStore::OpenInMemory());
    BigMoneyMgr::Reset();
    auto& scene = engine.scene();
    platform::GameObject* area = scene.CreateObject("EffectCoinsRoot");
    flights = area->AddComponent<M_CoinParitcle>();
    platform::GameObject* go = scene.CreateObject("GameManager");
    gm = go->AddComponent<GameManager>();
    gm->coinParitcle = flights;
    PlayerDataManager::Coin(0);
    PlayerDataManager::Money(0);
    PlayerDataManager::Ball(0);
    engine.Step(1.0 / 60);
    // The road's tests count every ball; the once-every-5-s refill would add its own.
    gm->StopRoutine(gm->addOneBallLoop);
  }
  ~CurrencyTest() override {
    engine.scene().Clear();
    platform::Time::setTimeScale(1);
    BigMoneyMgr::Reset();
    PlayerStateHooks::Reset();
    platform::Context::Remove<platform::PrefsStore>();
  }

  void RunFor(double seconds) {
    const double end = platform::Time::time() + seconds - 1e-9;
    while (platform::Time::time() < end) engine.Step(1.0 / 60);
  }

  platform::Engine engine;
  plonq::test::LogCapture log{plonq::test::LogCapture::Level::Warning};
  M_CoinParitcle* flights = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace Plonq::test
