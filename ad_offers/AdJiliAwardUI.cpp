/*
 * Runs a bonus-time panel that multiplies a money award by the factor under a sweeping pointer.
 * Show resets the state, shuffles the factors and starts the sweep; OnBtnFree stops the pointer,
 * fixes rateIndex and asks for a video. A completed video leads through AdComplete and DealAward
 * to PayChain, which animates the gain, closes and pays; a failed one unlocks the button again.
 * These paths share three marks: chain_ for a payout under way, closing_ for a close under way,
 * and paid_, which keeps Pay to one payment per opening even when OnDisable or CloseChain reaches
 * it first.
 */
#include "ad_offers/AdJiliAwardUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ad_offers/BtnAdController.h"
#include "board/AUDIOTYPE.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "helpers/zell/Node.h"
#include "helpers/zell/entities/Button.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_FadeMove.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "helpers/zell/tweeners/Tweener_Rotate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/TipMgr.h"

namespace Plonq {
namespace {
using platform::Log;
using PDM = PlayerDataManager;

// One crossing between the two ends of the bar, so a full loop of the sweep takes 3 s.
constexpr float kSweepSeconds = 1.5f;
constexpr float kFirstMoveSeconds = 0.8f;
constexpr float kLightTurnSeconds = 10.0f;

void Interactable(Zell::Entities::Button* b, bool on) {
  if (b) b->SetInteractions(on);
}

void FadeIn(Zell::Node* n, float seconds) {
  if (!n) return;
  n->Create();
  Zell::Node_Color::SetFade(n, 0);
  Zell::Tweener_Color::Fade(n, seconds, 1);
  n->Sequence();
}
}  // namespace

// --- pure rules ---

std::vector<float> AdJiliAwardUI::ListRandom(std::vector<float> myList) {
  // Because the draw skips the last position, the last value stays put until the final step, which
  // then swaps it away. With the default rates, 3.0 therefore never ends up in the last cell.
  // Lists of fewer than two values return early, as there would be no position to draw from.
  const int n = static_cast<int>(myList.size());
  if (n < 2) return myList;
  for (int i = 0; i < n; ++i) {
    // The draw leaves out the last position.
    const int j = platform::Random::Range(0, n - 1);
    if (j != i) std::swap(myList[i], myList[j]);
  }
  return myList;
}

int AdJiliAwardUI::RateIndex(float x, float cellWidth) {
  // Written as a negated test so that a NaN width also falls back to the default.
  if (!(cellWidth > 0)) cellWidth = kCellX;
  if (!std::isfinite(x)) return 0;
  // With the default width, x = 0 gives 420 / 168 = 2.5 and so cell 2, while x = 420 gives 5,
  // which the clamp brings back to 4. Clamping before the cast keeps a far-off x from overflowing
  // the int.
  const double cell = std::floor((static_cast<double>(x) + kRightX) / cellWidth);
  return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(kCells - 1)));
}

int64_t AdJiliAwardUI::Target(int64_t award, float rate) {
  if (!std::isfinite(rate) || rate < 0) rate = 0;
  // Rounding removes the float error: 2.2f becomes exactly 2200. An award of 12345 at 2.7 is then
  // 12345 * 2700 / 1000 = 33331, with the half dropped by the integer division.
  const int64_t milli = std::llround(static_cast<double>(rate) * 1000.0);
  // Far above any pot, far below where award x 1000s of thousandths would overflow.
  constexpr int64_t kMaxAward = std::numeric_limits<int64_t>::max() / 100000;
  award = std::clamp<int64_t>(award, 0, kMaxAward);
  return award * milli / 1000;
}

int64_t AdJiliAwardUI::Step(int64_t award, int64_t target) {
  // A gain of 1000 gives a step of 20 and takes 50 frames. The division rounds down, so a gain of
  // 99 steps by 1 and takes 99 frames; the minimum of 1 keeps a tiny gain from never advancing.
  return std::max<int64_t>(1, (target - award) / kCountSteps);
}

std::string AdJiliAwardUI::RateText(float rate) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, rate);
  if (r.ec != std::errc()) return "x?";
  // to_chars writes no terminating zero, so the text is built from the range it returns.
  return "x" + std::string(buf, r.ptr);
}

// --- life ---

void AdJiliAwardUI::Awake() {
  if (Zell::Entities::Button* b = btnFree.get()) b->pointerClick.AddListener([this] { OnBtnFree(); });
  if (Zell::Entities::Button* b = btnNothank.get()) b->pointerClick.AddListener([this] { OnBtnClose(); });
  if (Zell::Entities::Button* b = btnClose.get()) b->pointerClick.AddListener([this] { OnBtnClose(); });
  // The home positions must be read before any payout moves a cell, because ResetCells and
  // PayChain both work from them.
  for (int i = 0; i < kCells; ++i)
    if (platform::RectTransform* rt = CellRect(i)) rateOldPoss[i] = rt->anchoredPosition();
}

void AdJiliAwardUI::OnEnable() {
  if (M_AdController* ads = M_AdController::Instance()) ads->ShowBanner();
}

// The chain_ test separates a watched video from a declined offer: without a payout under way,
// nothing is owed here.
void AdJiliAwardUI::OnDisable() {
  // A payout whose chain was cut short still pays: the video was watched.
  if (!paid_ && chain_) Pay();
  if (M_AdController* ads = M_AdController::Instance()) ads->HideBanner();
}

void AdJiliAwardUI::OnDestroy() { RemoveHandlers(); }

void AdJiliAwardUI::Update() {
  if (isStartChange) UpdateText();
}

platform::RectTransform* AdJiliAwardUI::CellRect(int i) const {
  platform::Text* t = txtRates[i].get();
  return t ? t->gameObject().GetComponent<platform::RectTransform>() : nullptr;
}

void AdJiliAwardUI::ResetCells() {
  for (int i = 0; i < kCells; ++i) {
    platform::Text* t = txtRates[i].get();
    if (!t) continue;
    // Payout tweens run on two targets, the scale on the transform and the position on the rect.
    // Both are killed first, since a live tween would overwrite the values restored here.
    platform::Tweens::Kill(t->transform());
    if (platform::RectTransform* rt = CellRect(i)) {
      platform::Tweens::Kill(rt);
      rt->setAnchoredPosition(rateOldPoss[i]);
    }
    t->transform().setLocalScale({1, 1, 1});
  }
}

// --- opening ---

void AdJiliAwardUI::Show(int64_t award) {
  if (BtnAdController* ad = BtnAdController::ins) ad->PauseSyncStartCountDown();
  awardNum = std::max<int64_t>(award, 0);
  if (IsActive()) return;
  closing_ = false;
  // A paid_ left true from the last opening would make DealAward return at once, and the new video
  // would pay nothing.
  paid_ = false;
  isStartChange = false;
  chain_ = {};
  gameObject().SetActive(true);
  FadeIn(nodeBg.get(), 0.1f);
  FadeIn(nodeRoot.get(), 0.1f);
  if (Zell::Node* light = nodeLight.get()) {
    light->Create();
    light->StopTweens(true);
    Zell::Tweener_Rotate::RotateBy(light, kLightTurnSeconds, 720).SetEase(platform::Ease::Linear);
    Zell::Tweener_Misc::Loops(light, -1, platform::LoopType::Incremental);
    light->Sequence();
  }

  if (Zell::Entities::Button* b = btnFree.get()) {
    b->Create();
    b->StopTweens(false);
    b->SetInteractions(true);
    Zell::Tweener_FadeMove::FadeInMove(b, {0, -474, 0}, {0, -274, 0}, 0.6f, 0);
  }
  if (Zell::Entities::Button* b = btnClose.get()) b->Destroy(false);
  if (Zell::Entities::Button* b = btnNothank.get()) {
    b->Create();
    b->StopTweens(false);
    b->SetInteractions(true);
    // The close button is brought up by the callback of the no-thanks link's entrance. By then the
    // panel may be gone or closing, so the callback checks both before it shows a button that
    // Close has already taken away.
    platform::Ref<AdJiliAwardUI> self(this);
    Zell::Tweener_FadeMove::FadeInMove(b, {0, -600, 0}, {0, -400, 0}, 0.6f, 2.0f, [self] {
      AdJiliAwardUI* w = self.get();
      if (!w || w->closing_) return;
      if (Zell::Entities::Button* c = w->btnClose.get()) {
        c->Create();
        c->SetInteractions(true);
      }
    });
  }

  if (platform::Text* t = txtNum.get()) t->setText(LocMoney::MoneyFormat(awardNum));
  rateLst = ListRandom(std::vector<float>(rates.begin(), rates.end()));
  for (int i = 0; i < kCells; ++i)
    if (platform::Text* t = txtRates[i].get()) t->setText(RateText(rateLst[i]));
  cellX = kCellX;
  Sweep();
  ResetCells();
}

void AdJiliAwardUI::Sweep() {
  Zell::Node* p = nodePointer.get();
  if (!p) return;
  p->Create();
  p->StopTweens(true);
  Zell::Node_Position::SetPositionX(p, 0);
  // The first leg runs from the centre to the right end. The loop set up in Finish then goes left
  // and back right, ending where it began, so it repeats without a jump.
  Zell::Tweener_Move::Move(p, kFirstMoveSeconds, rightX, 0);
  platform::Ref<Zell::Node> pointer(p);
  Zell::Tweener_Misc::Finish(p, [pointer, right = rightX] {
    Zell::Node* n = pointer.get();
    if (!n) return;
    // A new chain, so the sweep loops on its own.
    n->Sequence();
    Zell::Tweener_Move::Move(n, kSweepSeconds, -right, 0).SetEase(platform::Ease::InOutSine);
    Zell::Tweener_Move::Move(n, kSweepSeconds, right, 0).SetEase(platform::Ease::InOutSine);
    Zell::Tweener_Misc::Loops(n);
    n->Sequence();
  });
  p->Sequence();
}

// --- the video ---

void AdJiliAwardUI::OnBtnFree() {
  // Three states block a tap: a close under way, a video whose outcome is pending, and a payout
  // already running.
  if (closing_ || waitingForVideo() || chain_) return;
  M_AdController* ads = M_AdController::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) {
    if (auto* tips = Zell::Platform::TipMgr::Ins())
      tips->ShowAdError();
    else
      Log::Info("AdJiliAwardUI: no video ready");
    return;
  }
  if (Zell::Node* p = nodePointer.get()) {
    p->StopTweens(true);
    // The cell is fixed from the stopped pointer before the video starts, so what the player saw
    // is what DealAward pays.
    rateIndex = RateIndex(Zell::Node_Position::GetPositionX(p), cellX);
  }
  // Locked until the video's outcome: one video, one payment.
  Interactable(btnFree.get(), false);
  // Handlers are renewed and in place before the video is requested, so an outcome reported during
  // that call is not missed. They hold a Ref and look it up again, as the panel may be destroyed
  // while the video plays.
  RemoveHandlers();
  platform::Ref<AdJiliAwardUI> self(this);
  completeId_ = ads->onRewardVideoComplete.Add([self](const std::string& from) {
    if (AdJiliAwardUI* w = self.get()) w->AdComplete(from);
  });
  errorId_ = ads->onRewardVideoError.Add([self](const std::string& from) {
    if (AdJiliAwardUI* w = self.get()) w->AdError(from);
  });
  ads->ShowRewardVideoAd("AdJiliAwardUI");
}

void AdJiliAwardUI::RemoveHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (completeId_) ads->onRewardVideoComplete.Remove(completeId_);
    if (errorId_) ads->onRewardVideoError.Remove(errorId_);
  }
  // Zero means not subscribed, and it also makes waitingForVideo() false, which lets OnBtnFree
  // accept a tap again.
  completeId_ = errorId_ = 0;
}

void AdJiliAwardUI::AdError(const std::string&) {
  RemoveHandlers();
  // The pointer stays where it stopped; another tap asks again for the same cell.
  if (!closing_) Interactable(btnFree.get(), true);
}

void AdJiliAwardUI::AdComplete(const std::string&) {
  // The events belong to the shared ad controller, so a handler left in place would also answer
  // videos started elsewhere.
  RemoveHandlers();
  PDM::isGetFirstBigGift(true);
  DealAward();
}

void AdJiliAwardUI::DealAward() {
  if (paid_ || chain_) return;
  Interactable(btnFree.get(), false);
  Interactable(btnNothank.get(), false);
  Interactable(btnClose.get(), false);
  if (NewTiXianManager* ladder = NewTiXianManager::ins; ladder && ladder->GameData)
    ladder->GameData->BonusTimeNum.SetValue(ladder->GameData->BonusTimeNum.Value() + 1);
  else
    Log::Warning("AdJiliAwardUI: no cash-out record to count the bonus award in");
  rateIndex = std::clamp(rateIndex, 0, kCells - 1);
  const float rate = rateIndex < static_cast<int>(rateLst.size()) ? rateLst[rateIndex] : rates[0];
  // Target and step are taken from the award before the count-up starts, because UpdateText then
  // changes awardNum itself.
  targetAwardNum = Target(awardNum, rate);
  addStep = Step(awardNum, targetAwardNum);
  if (!IsActive()) {
    // Closed meanwhile (nothing in the game does that): the watched video still pays.
    Pay();
    return;
  }
  chain_ = StartRoutine(PayChain());
}

platform::Routine AdJiliAwardUI::PayChain() {
  platform::Text* cell = txtRates[rateIndex].get();
  platform::RectTransform* rt = CellRect(rateIndex);
  if (cell && rt) {
    // Up and large, then into the amount.
    platform::DOAnchorPosY(rt, rateOldPoss[rateIndex].y + 50, 0.5f);
    platform::DOScale(cell->transform(), 2.0f, 0.5f);
    // Without an amount text, the cell simply returns to its own place.
    platform::Vec2 to = rateOldPoss[rateIndex];
    if (platform::Text* num = txtNum.get())
      if (auto* numRt = num->gameObject().GetComponent<platform::RectTransform>())
        to = numRt->anchoredPosition();
    platform::DOAnchorPos(rt, to, 0.5f).SetDelay(1.1f);
    platform::DOScale(cell->transform(), 0.0f, 0.5f).SetDelay(1.1f);
  }
  // Timeline from the start: the cell rises until 0.5 s, flies from 1.1 s to 1.6 s, the count-up
  // begins at 1.2 s, the cells are reset at 1.7 s, after the flight, and the panel closes at 2.4
  // s.
  co_await platform::WaitForSeconds{kPayChainStep};
  isStartChange = true;
  co_await platform::WaitForSeconds{0.5f};
  // The cell is back in the bar once it has flown into the amount.
  ResetCells();
  co_await platform::WaitForSeconds{kPayChainStep - 0.5f};
  // CloseChain waits before it hides the panel, so Pay still runs in this same step, ahead of the
  // deactivation.
  Close();
  Pay();
}

void AdJiliAwardUI::Pay() {
  if (paid_) return;
  // Set before the money is handed over, so a second entry from OnDisable or CloseChain returns
  // without paying.
  paid_ = true;
  ++payouts;
  // The board is paid in 32 bits, so a larger target is capped at 2147483647 and logged.
  const int32_t amount =
      static_cast<int32_t>(std::clamp<int64_t>(targetAwardNum, 0, std::numeric_limits<int32_t>::max()));
  if (targetAwardNum > amount)
    Log::Warning("AdJiliAwardUI: the award is capped at " + std::to_string(amount));
  if (GameManager* game = GameManager::ins)
    game->AddMoney(amount, true, "", 1);
  else
    Log::Error("AdJiliAwardUI: no board to pay " + std::to_string(amount) + " on");
}

void AdJiliAwardUI::UpdateText() {
  awardNum += std::max<int64_t>(addStep, 1);
  // The last step may overshoot, so it snaps to the target: from 1000 to 2049 in steps of 20,
  // frame 53 reaches 2060 and shows 2049.
  if (awardNum >= targetAwardNum) {
    awardNum = targetAwardNum;
    isStartChange = false;
  }
  if (platform::Text* t = txtNum.get()) t->setText(LocMoney::MoneyFormat(awardNum));
}

// --- declining and closing ---

void AdJiliAwardUI::OnBtnClose() {
  // A payout under way ignores the tap, as PayChain closes the panel itself.
  if (closing_ || chain_) return;
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
  platform::Ref<AdJiliAwardUI> self(this);
  auto close = [self] {
    if (AdJiliAwardUI* w = self.get()) w->Close();
  };
  if (M_AdController* ads = M_AdController::Instance())
    ads->ShowNothankIntAd(close);
  else
    close();
}

void AdJiliAwardUI::Close() {
  if (!IsActive() || closing_) return;
  closing_ = true;
  if (Zell::Entities::Button* b = btnNothank.get()) {
    b->StopTweens(false);
    Zell::Tweener_FadeMove::FadeOutMove(b, 0, -100, 0.2f, 0);
  }
  if (Zell::Entities::Button* b = btnFree.get()) {
    b->StopTweens(false);
    Zell::Tweener_FadeMove::FadeOutMove(b, 0, -100, 0.2f, 0);
  }
  if (Zell::Entities::Button* b = btnClose.get()) b->Destroy(false);
  StartRoutine(CloseChain());
}

platform::Routine AdJiliAwardUI::CloseChain() {
  // Matches the 0.2 s in which the buttons leave; the background and root fade after that.
  co_await platform::WaitForSeconds{0.2f};
  for (Zell::Node* n : {nodeBg.get(), nodeRoot.get()}) {
    if (!n) continue;
    Zell::Tweener_Color::Fade(n, 0.1f, 0);
    n->Sequence();
  }
  co_await platform::WaitForSeconds{0.1f};
  if (BtnAdController* ad = BtnAdController::ins) ad->ContinueSyncStartCountDown();
  // A count-up cut short by the close ends here, so the next opening counts toward its own target.
  isStartChange = false;
  if (!paid_ && chain_) Pay();
  // Cleared before the deactivation, so OnDisable finds no open payout.
  chain_ = {};
  closing_ = false;
  gameObject().SetActive(false);
}

}  // namespace Plonq
