/*
 * Sets up the More page when it starts: the rewards gate decides which buttons show, then each
 * button present gets its handler. The handlers reach other pages through the UI hub and skip that
 * step when there is none. All but the close button also report a click under EVENTLOG::MoreUI,
 * whether or not a page opened.
 */
#include "shell/MoreUI.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "minigames/lottery/PowerBallUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/EVENTLOG.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

void Click() {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::ButtonClick);
}

void Bind(platform::Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

void Track(const char* click) { M_SDK::EventLog(EVENTLOG::MoreUI, "click", click); }

}  // namespace

void MoreUI::Start() {
  // Without the reward-card service the gate counts as closed.
  Quenbrook::Sdk::Gift::RewardGiftSDK* sdk = Quenbrook::Sdk::Gift::RewardGiftSDK::Ins();
  const bool closed = !sdk || sdk->IsRewardClosed();
  if (closed) {
    if (btnRedeem) btnRedeem->gameObject().SetActive(false);
    if (btnPowerball) btnPowerball->gameObject().SetActive(false);
  } else if (btnRedeem) {
    // Only Redeem is switched on here; with the gate open, Powerball keeps the state the scene
    // gave it.
    btnRedeem->gameObject().SetActive(true);
  }

  Bind(btnClose.get(), [this] {
    Click();
    Close();
  });
  Bind(btnRedeem.get(), [] {
    if (UIManager::ins) UIManager::ins->ShowTixian("btnRedeemClick");
    Click();
    Track("redeem");
  });
  Bind(btnPowerball.get(), [] {
    Click();
    // Looked up at press time, so a hub created after this page's start is still found.
    UIManager* hub = UIManager::ins;
    if (hub && hub->powerBallUI) hub->AniOpenOtherUI(hub->powerBallUI->Cg());
    Track("powerball");
  });
  Bind(btnSettings.get(), [] {
    Click();
    if (UIManager::ins) UIManager::ins->ShowSettingsUI();
    Track("settings");
  });
  Bind(btnContactUs.get(), [] {
    Click();
    if (UIManager::ins) UIManager::ins->ShowContactUsUI();
    Track("contactus");
  });
}

}  // namespace Plonq
