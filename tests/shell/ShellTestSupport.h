#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdDialogUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "ad_offers/BtnAdController.h"
#include "ad_offers/FlyGiftBox.h"
#include "ad_offers/SureToWinUI.h"
#include "ad_offers/UIAdDaoju.h"
#include "board/BigMoneyMgr.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/resources/AssetStore.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/cashout/CashOutScene.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/I18NManager.h"
#include "shell/LocalizationRes.h"
#include "shell/ShellScene.h"
#include "shell/UIManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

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
 public:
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

// The shell's hub as the scene builder makes it, with the framework up (timers, asset loads), an
// analytics stand-in writing to a fresh folder, and the neighbours the hub talks to: the board's
// singleton and main screen, the reward-card service, the cash-out manager, the ad-offer table and
// the reward dialogs (all inactive). Nothing has woken when the constructor returns: a test may
// change the player state first, then call Wake().
class HubTest : public ShellTest {
 public:
  HubTest() {
    platform::Application::Configure({"com.plonq.test", "1.2.3", "Plonq Test", dir.path().string(),
                                      dir.path().string(), PLONQ_ASSETS_DIR});
    analytics = platform::Context::Set(std::make_unique<platform::Analytics>(dir.path().string()));
    assets = platform::Context::Set(std::make_unique<platform::AssetStore>());
    assets->Attach(engine);
    assets->LoadCatalog();
    Corlane::Vanta::Initialize();
  }
  ~HubTest() override {
    engine.scene().Clear();
    Corlane::Vanta::Shutdown();
    platform::Context::Remove<platform::AssetStore>();
    platform::Context::Remove<platform::Analytics>();
  }

  template <class T>
  T* Dialog(const std::string& name) {
    platform::GameObject* go = scene().CreateObject(name, &hub->transform());
    go->AddComponent<platform::RectTransform>();
    go->AddComponent<platform::CanvasGroup>();
    T* dialog = go->AddComponent<T>();
    go->SetActive(false);
    return dialog;
  }

  // Builds the scene and runs its wakes (the first frame has not run yet).
  void Wake() {
    {
      platform::Scene::BuildScope build(scene());
      GameObject* cam = scene().CreateObject("Main Camera");
      cam->setTag("MainCamera");
      cam->AddComponent<platform::Camera>();
      scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
      rewardCard = scene().CreateObject("RewardGiftSDK")->AddComponent<Quenbrook::Sdk::Gift::RewardGiftSDK>();
      game = scene().CreateObject("GameManager")->AddComponent<GameManager>();
      CashOutScene::RegisterPageTemplate(scene());
      cashOut = scene().CreateObject("NewTiXianManager")->AddComponent<NewTiXianManager>();
      offers = scene().CreateObject("BtnAdController")->AddComponent<BtnAdController>();
      // One band above any balance, with the two offers the hub's tests open.
      offers->LoadConfig(
          R"({"2000000000": [{"type": "AddBall", "addQty": 12}, {"type": "Rewardx2", "addQty": 12}]})");
      hub = ShellScene::BuildHub(scene());
      platform::GameObject* board = scene().CreateObject("MainGameUI", &hub->transform());
      board->AddComponent<platform::RectTransform>();
      board->AddComponent<platform::CanvasGroup>();
      mainGameUI = board->AddComponent<MainGameUI>();
      platform::GameObject* redeem = scene().CreateObject("btnRedeem", &board->transform());
      mainGameUI->btnRedeem = redeem->AddComponent<platform::Button>();
      platform::GameObject* box = scene().CreateObject("FlyGiftBox", &hub->transform());
      box->AddComponent<platform::RectTransform>();
      giftBox = box->AddComponent<FlyGiftBox>();
      adDialog = Dialog<AdDialogUI>("AdDialogUI");
      adMoney = Dialog<AdMoneyUI>("AdMoneyUI");
      adCoin = Dialog<AdCoinUI>("AdCoinUI");
      award = Dialog<AdJiliAwardUI>("AdJiliAwardUI");
      daoju = Dialog<UIAdDaoju>("UIAdDaoju");
      sureToWin = Dialog<SureToWinUI>("SureToWinUI");
      hub->mainGameUI = mainGameUI;
      hub->flyGiftBox = giftBox;
      hub->adDialogUI = adDialog;
      hub->adMoneyUI = adMoney;
      hub->adCoinUI = adCoin;
      hub->adJiliAwardUI = award;
      hub->uiDaoju = daoju;
      hub->sureToWinUI = sureToWin;
    }
  }

  // The analytics events written so far, by name (without the version prefix), with their lines.
  std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(analytics->path());
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("event", "") == "v1_2_3_" + name) out.push_back(j);
    }
    return out;
  }

  using GameObject = platform::GameObject;
  // An English device, so the hub's start-up picks the dollar area.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  plonq::test::TempDir dir{"shell"};
  platform::Analytics* analytics = nullptr;
  platform::AssetStore* assets = nullptr;
  UIManager* hub = nullptr;
  Quenbrook::Sdk::Gift::RewardGiftSDK* rewardCard = nullptr;
  GameManager* game = nullptr;
  NewTiXianManager* cashOut = nullptr;
  BtnAdController* offers = nullptr;
  MainGameUI* mainGameUI = nullptr;
  FlyGiftBox* giftBox = nullptr;
  AdDialogUI* adDialog = nullptr;
  AdMoneyUI* adMoney = nullptr;
  AdCoinUI* adCoin = nullptr;
  AdJiliAwardUI* award = nullptr;
  UIAdDaoju* daoju = nullptr;
  SureToWinUI* sureToWin = nullptr;
};

}  // namespace Plonq::test
