/*
 * Puts a message on the object, activates it and schedules the timer that deactivates it again;
 * the two ready-made notices translate their text and go through the same Show.
 */
#include "reward_card/sdk/TipsUI.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Text.h"

namespace Plonq {

void TipsUI::Show(const std::string& message, float hideTime) {
  // Without this the timer of an earlier Show would hide the new message too soon.
  if (hide_) hide_->Cancel();
  if (text) text->setText(message);
  gameObject().SetActive(true);
  hide_ = platform::Timer::Schedule(this, hideTime, [this] { AutoHide(); });
}

void TipsUI::AutoHide() { gameObject().SetActive(false); }

void TipsUI::ShowAdError() {
  Show(platform::Localization::GetTranslation("Ads loading failed, Please try again later."), 3);
}

void TipsUI::ShowNotEnoughDiamond() {
  Show(platform::Localization::GetTranslation("Not enough diamonds"), 3);
}

}  // namespace Plonq
