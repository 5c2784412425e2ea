#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "board/BigMoneyMgr.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/PrefsStore.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/I18NManager.h"
#include "shell/LocalizationRes.h"
#include "shell/UIManager.h"
#include "tests/support/LogCapture.h"

namespace Plonq::test {

// The texts the shell's tests look up, in the three languages.
inline nlohmann::json ShellTerms() {
  return {
      {"English",
       {{"Ads loading failed, Please try again later.", "Ads loading failed, Please try again later."},
        {"PlatformDesc", "[ProductName] on [Platform] Play"},
        {"CollectMoreCoin", "Collect {0} more coins"},
        {"CollectMore", "Collect {0} more"}}},
      {"Tagalog",
       {{"Ads loading failed, Please try again later.", "Hindi na-load ang ad."},
        {"CollectMoreCoin", "Mangolekta ng {0} pang barya"}}},
      {"Indonesian", {{"Ads loading failed, Please try again later.", "Gagal memuat iklan."}}},
  };
}

// An engine on a virtual clock with an in-memory preference store, the shell's terms and a fresh
// language state; warnings and errors are kept in `log`.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    platform::Context::Set<platform::PrefsStore>(platform::PrefsStore::OpenInMemory());
    platform::Localization::Reset();
    platform::Localization::LoadFromJson(ShellTerms());
    I18NManager::Reset();
    I18NManager::SetTagalogCheck(nullptr);
    BigMoneyMgr::inBigMoneyUI = false;
    UIManager::IsGuaGuaka = false;
  }
  ~ShellTest() override {
    engine.scene().Clear();
    platform::Time::setTimeScale(1);
    I18NManager::Reset();
    I18NManager::SetTagalogCheck(nullptr);
    LocalizationRes::itemSpriteAtlas.reset();
    platform::Localization::Reset();
    BigMoneyMgr::inBigMoneyUI = false;
    PlayerStateHooks::Reset();
    platform::Context::Remove<platform::PrefsStore>();
  }

  platform::Scene& scene() { return engine.scene(); }
  void Steps(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Steps frames until `seconds` of game time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60) {
    const double end = platform::Time::time() + seconds - 1e-9;
    while (platform::Time::time() < end) engine.Step(dt);
  }

  platform::Engine engine;
  plonq::test::LogCapture log{plonq::test::LogCapture::Level::Info};
};

}  // namespace Plonq::test
