/*
 * Shows the player's winning numbers, marks as many of them as the saved progress says, and
 * answers the redeem button with a tip that pops up and shrinks away. The numbers and marks are
 * rewritten on each enable, which also hides a tip left from an earlier visit. The button
 * listeners are added separately, once, in Start, and closing is left to the screen hub.
 */
#include "minigames/lottery/PowerBallUI.h"

#include <string>

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "shell/EVENTLOG.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
using PDM = PlayerDataManager;

namespace {
void Click() {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
}

void SetTextIn(platform::Transform* t, const std::string& text) {
  if (!t) return;
  if (auto* label = t->gameObject().GetComponentInChildren<platform::Text>(true)) label->setText(text);
}
}  // namespace

platform::CanvasGroup* PowerBallUI::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void PowerBallUI::Close() {
  if (gameObject().activeSelf() && UIManager::ins) UIManager::ins->AniCloseOtherUI(Cg(), true);
}

void PowerBallUI::Start() {
  // A second run would add the listeners again, and one tap would then act twice.
  if (bound_) return;
  bound_ = true;
  platform::Ref<PowerBallUI> self(this);
  if (platform::Button* close = btnClose.get())
    close->onClick.AddListener([self] {
      if (!self) return;
      Click();
      self->Close();
    });
  if (platform::Button* redeem = btnRemeed.get())
    redeem->onClick.AddListener([self] {
      if (self) self->OnRedeemClick();
    });
}

void PowerBallUI::OnEnable() { Fill(); }

void PowerBallUI::Fill() {
  const std::vector<int> win = PDM::BlColorBallWinNum();
  for (size_t i = 0; i < progressList.size(); ++i) {
    platform::GameObject* entry = progressList[i].get();
    if (!entry) continue;
    // Entries beyond the saved numbers are blanked, so no old text remains.
    const std::string number = i < win.size() ? std::to_string(win[i]) : std::string();
    SetTextIn(entry->transform().Find("Value"), number);
    platform::Transform* have = entry->transform().Find("Have");
    SetTextIn(have, number);
    // Each mark is switched off first, then the loop below turns on those from the front: a
    // progress of 2 marks entries 0 and 1. Progress beyond the list stops at its end.
    if (have) have->gameObject().SetActive(false);
  }
  const int progress = PDM::BlColorBallProgress();
  for (int i = 0; i < progress && i < static_cast<int>(progressList.size()); ++i)
    if (platform::GameObject* entry = progressList[static_cast<size_t>(i)].get())
      if (platform::Transform* have = entry->transform().Find("Have")) have->gameObject().SetActive(true);
  if (platform::GameObject* tip = tips.get()) {
    platform::Tweens::Kill(tip->transform());
    // Zero scale hides the tip while its object stays active, ready for the next tap to grow it.
    tip->transform().setLocalScale({0, 0, 0});
  }
}

void PowerBallUI::PowerBallRedeemBuryPoint() {
  M_SDK::TaSetUserPropertiesOnce(
      {{"first_redeem_time", DateTime::Now().ToString()}, {"redeem_type", "PowerBall"}});
}

void PowerBallUI::OnRedeemClick() {
  // Only a progress of exactly 6 sends the user properties; the sound, the tip and the click event
  // follow at any progress.
  if (PDM::BlColorBallProgress() == 6) PowerBallRedeemBuryPoint();
  Click();
  if (platform::GameObject* tip = tips.get()) {
    platform::Transform& t = tip->transform();
    platform::Tweens::Kill(t);
    t.setLocalScale({0, 0, 0});
    // Grows for 0.3 seconds, holds for 2.7 and shrinks for 0.3, so the tip is gone 3.3 seconds
    // after the tap.
    auto seq = platform::Tweens::Sequence();
    seq.Append(platform::DOScale(t, 1.0f, 0.3f).SetEase(platform::Ease::OutBack));
    seq.AppendInterval(2.7f);
    seq.Append(platform::DOScale(t, 0.0f, 0.3f).SetEase(platform::Ease::InBack));
    seq.SetTarget(tip);
  }
  M_SDK::EventLog(EVENTLOG::PowerballRedeemUI, "click", "redeem");
}

}  // namespace Plonq
