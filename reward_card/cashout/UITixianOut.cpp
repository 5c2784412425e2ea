/*
 * Runs the account panel as a chain of steps on one ticket: SetInfo opens a request and hands out
 * its number, Cash out accepts it if the text is long enough, OK turns the acceptance into a
 * confirmation, and TakeConfirmation uses that up. Nothing here calls back, so the holder of the
 * ticket has to ask IsWaiting and TakeConfirmation itself.
 */
#include "reward_card/cashout/UITixianOut.h"

#include <string>

#include "helpers/assets/PlonqTools.h"
#include "helpers/zell/Node.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/TipMgr.h"

namespace Plonq {
namespace {
constexpr float kSpinSeconds = 3;
}

uint64_t UITixianOut::SetInfo(const std::string& name) {
  // Counting up is what drops an older request: once ticket 2 is open, IsWaiting(1) is false and
  // OK can only confirm 2.
  ++ticket_;
  accepted_ = 0;
  confirmed_ = 0;
  gameObject().SetActive(true);
  const int32_t method = NewTiXianManager::ins ? NewTiXianManager::ins->PayTypeId : 1;
  PlonqTools::LoadSprite(Icon_img.get(), NewTiXianManager::atlasName, std::to_string(method) + "_1");
  if (platform::Text* t = Balance_txtpro.get()) t->setText(name);
  if (platform::Text* t = Balance_txt.get()) t->setText(name);
  return ticket_;
}

void UITixianOut::Start() {
  if (platform::Button* b = Cashout_btn.get()) b->onClick.AddListener([this] { CashOutBtnOnClick(); });
  if (platform::Button* b = Ok_btn.get()) b->onClick.AddListener([this] { OkBtnOnClick(); });
  if (platform::Button* b = Close_btn.get()) b->onClick.AddListener([this] { CloseBtnOnClick(); });
  HideLoading();
}

void UITixianOut::CashOutBtnOnClick() {
  const std::string account = EmlInput ? EmlInput->text() : std::string();
  // Counts code points, not bytes, so in UTF-8 a two-byte "é" counts as one character toward the
  // minimum.
  if (platform::InputField::CodePointCount(account) < kMinAccountLength) {
    if (Zell::Platform::TipMgr* tips = Zell::Platform::TipMgr::Ins()) tips->Show(shortAccountTip, 3);
    return;
  }
  accepted_ = ticket_;
  ShowLoading();
  if (platform::GameObject* notice = TixianNotice_tr.get()) notice->SetActive(true);
}

// Before the first SetInfo both accepted_ and ticket_ are 0 and would match, which is why the
// ticket is also tested against 0.
void UITixianOut::OkBtnOnClick() {
  if (platform::GameObject* notice = TixianNotice_tr.get()) notice->SetActive(false);
  gameObject().SetActive(false);
  NewTiXianManager::IsSuccer = true;
  // Only the request whose account was accepted is confirmed, and only once.
  if (accepted_ == ticket_ && ticket_ != 0) confirmed_ = ticket_;
  HideLoading();
}

void UITixianOut::CloseBtnOnClick() { gameObject().SetActive(false); }

// False after OK as well as after Close, so the end of waiting doesn't tell the two apart; only
// TakeConfirmation does.
bool UITixianOut::IsWaiting(uint64_t ticket) const { return ticket == ticket_ && gameObject().activeSelf(); }

bool UITixianOut::TakeConfirmation(uint64_t ticket) {
  if (ticket == 0 || confirmed_ != ticket) return false;
  // Clearing it makes a second call for the same ticket return false.
  confirmed_ = 0;
  return true;
}

void UITixianOut::ShowLoading() {
  Zell::Node* node = nodeLoading.get();
  if (!node) return;
  node->Create();
  platform::Transform& t = node->transform();
  platform::Tweens::Kill(t);
  t.setLocalRotation(0);
  // FastBeyond360 forces a full turn, since the shortest way from 0 to 360 would be no movement.
  // Linear easing hides the seam between turns, and -1 repeats without end.
  platform::DOLocalRotate(t, 360, kSpinSeconds, platform::RotateMode::FastBeyond360)
      .SetEase(platform::Ease::Linear)
      .SetLoops(-1);
}

void UITixianOut::HideLoading() {
  Zell::Node* node = nodeLoading.get();
  if (!node) return;
  node->gameObject().SetActive(false);
  node->Destroy();
}

}  // namespace Plonq
