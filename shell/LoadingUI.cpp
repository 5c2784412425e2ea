/*
 * Plays the start cover as a chain of tweens: enabling the object empties the bar and starts a
 * two-second fill, whose completion calls Close, which scales and fades the screen and then
 * deactivates the object. Update reads the bar's fill each frame for the percentage and the
 * light's position, so the fill is the one source of progress. The isCloseLoading latch lets only
 * the first Close through.
 */
#include "shell/LoadingUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "helpers/display/ComponentExtensions.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

// The search resumes after the inserted text, so a replacement that contains the token is not
// expanded again. `from` must not be empty: an empty string matches at every position and the loop
// would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void PlayAudio(AUDIOTYPE type) {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(type);
}

using Quenbrook::Sdk::Gift::RewardGiftSDK;

void SendLoadingStep(const char* step) { M_SDK::TaEventLog("uiLoading", {{"step", step}}); }

// A missing gift SDK counts as closed, so the cash-out entry is hidden in that case too.
bool GateClosed() {
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  return !sdk || sdk->IsRewardClosed();
}

void HideMoneyWidget() {
  if (RewardGiftSDK* sdk = RewardGiftSDK::Ins()) sdk->ShowMoneyUI(false);
}

}  // namespace

platform::CanvasGroup* LoadingUI::Group() const { return GetComponent<platform::CanvasGroup>(); }

void LoadingUI::OnEnable() {
  if (platform::Image* bar = img_value.get()) bar->setFillAmount(0);
  SetProgressFull(2);
}

void LoadingUI::SetProgressFull(float dua) {
  platform::Image* bar = img_value.get();
  if (!bar) {
    platform::Log::Error("LoadingUI: no progress bar; closing at once");
    Close();
    return;
  }
  // Stops the earlier fill first, so that two tweens do not drive the same bar.
  platform::Tweens::Kill(bar);
  // The tween can outlast this object, so its completion goes through a Ref and does nothing once
  // the object is gone.
  platform::Ref<LoadingUI> self(this);
  platform::DOFillAmount(bar, 1, dua).SetEase(platform::Ease::Linear).OnComplete([self] {
    if (self) self->Close();
  });
  if (platform::Transform* light = bar->transform().Find("Light")) {
    platform::Tweens::Kill(*light);
    // FastBeyond360 makes -360 a full turn; the default mode takes the shortest way, which would
    // be no movement.
    platform::DOLocalRotate(*light, -360, dua, platform::RotateMode::FastBeyond360)
        .SetEase(platform::Ease::Linear);
  }
}

void LoadingUI::SetProgress(float progress) {
  // No completion handler is attached, so reaching 100 this way does not close the screen.
  if (platform::Image* bar = img_value.get()) platform::DOFillAmount(bar, progress / 100.0f, 0.1f);
}

void LoadingUI::Show() {
  if (platform::Image* bar = img_value.get()) platform::Tweens::Kill(bar);
  gameObject().SetActive(true);
}

void LoadingUI::Start() {
  if (platform::Text* v = txt_v.get()) v->setText("V" + platform::Application::version());
  if (platform::Text* i = txt_i.get()) {
    std::string line = platform::Localization::GetTranslation("PlatformDesc");
    ReplaceAll(line, "[ProductName]", platform::Application::productName());
    ReplaceAll(line, "[Platform]", "Google");
    i->setText(line);
  }
  HideMoneyWidget();
  SendLoadingStep("begin");
}

void LoadingUI::Update() {
  platform::Image* bar = img_value.get();
  platform::Text* text = txt_value.get();
  if (!bar || !text) return;
  // Rounded down, so a fill of 0.999 still reads 99% and 100% appears only when the bar is full.
  text->setText(std::to_string(static_cast<int>(std::floor(bar->fillAmount() * 100.0f))) + "%");
  // The sparkle rides the end of the fill.
  if (platform::Transform* light = bar->transform().Find("Light")) {
    if (auto* rt = light->gameObject().GetComponent<platform::RectTransform>()) {
      const float x = std::clamp(bar->fillAmount(), 0.0f, 1.0f);
      // The anchors are written only when the fill has moved; setting both to the same x, for
      // example 0.4, pins the light at 40% of the bar's width.
      if (rt->anchorMin().x != x) {
        rt->setAnchorMin({x, rt->anchorMin().y});
        rt->setAnchorMax({x, rt->anchorMax().y});
      }
    }
  }
}

void LoadingUI::Close() {
  if (isCloseLoading) return;
  // Set before the active check, so a call on an inactive object also uses up the one closing.
  isCloseLoading = true;
  if (!gameObject().activeSelf()) return;

  if (platform::Image* bar = img_value.get()) {
    // An early Close jumps the bar to full and stops its fill tween.
    bar->setFillAmount(1);
    platform::Tweens::Kill(bar);
  }
  platform::Tweens::Kill(transform());
  transform().setLocalScale({1, 1, 1});
  // Scale and fade share the 0.2 s delay and 0.5 s length, so the screen reaches five times its
  // size just as it turns transparent, 0.7 s after Close.
  platform::DOScale(transform(), 5.0f, 0.5f).SetDelay(0.2f);

  if (platform::CanvasGroup* group = Group()) {
    platform::Tweens::Kill(group);
    group->setAlpha(1);
    platform::Ref<LoadingUI> self(this);
    platform::DOFade(group, 0, 0.5f).SetDelay(0.2f).OnComplete([self] {
      if (!self) return;
      self->gameObject().SetActive(false);
      HideMoneyWidget();
      PlayAudio(AUDIOTYPE::MainBGM);
    });
  } else {
    platform::Log::Error("LoadingUI: no group-opacity component; hiding at once");
    gameObject().SetActive(false);
    HideMoneyWidget();
    PlayAudio(AUDIOTYPE::MainBGM);
  }

  // From here on the steps run as the closing begins, without waiting for the fade.
  PlayAudio(AUDIOTYPE::LoadingOver);
  M_SDK::TaSetUserProperties(
      {{"curCoin", PlayerDataManager::Coin()}, {"curMoney", PlayerDataManager::Money()}});
  SendLoadingStep("over");
  const bool closed = GateClosed();
  platform::Log::Error(std::string(closed ? "True" : "False") + "RewardGiftSDK.Ins.IsRewardClosed()");
  if (closed && UIManager::ins && UIManager::ins->btnCoin) {
    if (platform::Transform* cashOut = UIManager::ins->btnCoin->transform().Find("CashOut"))
      ComponentExtensions::SetActive(cashOut, false);
  }
}

}  // namespace Plonq
