/*
 * Hands out one board prop per opening and records the claim. SetInfo draws the amount, shows the
 * parts for the kind and decides from the saved claim count whether the button pays at once or
 * after a video. Both routes end in AdComplete, which lets Pay run only for a claim the button
 * started; Pay updates the saved progress, raises the claim count, saves and closes. The big-money
 * flag is taken in SetInfo and given back in OnDisable, so the dialog has to be deactivated for it
 * to be released.
 */
#include "ad_offers/UIAdDaoju.h"

#include <algorithm>
#include <climits>

#include "board/BigMoneyMgr.h"
#include "board/EffType.h"
#include "board/GameManager.h"
#include "helpers/assets/PlonqTools.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/EVENTLOG.h"
#include "shell/LocMoney.h"
#include "shell/M_AdController.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
using PDM = PlayerDataManager;
constexpr const char* kAtlas = "UItixian/Atlas";

void Show(platform::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
template <class C>
void ShowOf(C* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
// Null when either the ladder or its record is absent; callers test it before touching saved
// progress.
Data::GameData* Record() {
  NewTiXianManager* ladder = NewTiXianManager::ins;
  return ladder && ladder->GameData ? ladder->GameData.get() : nullptr;
}
// The saved list has no slot for none: Sphora (1) maps to 0 and GoldBrick (4) to 3. For none the
// result is -1, so that kind must be turned away before indexing.
int32_t Index(DaojuType t) { return static_cast<int32_t>(t) - 1; }
bool Counted(DaojuType t) { return t >= DaojuType::Sphora && t <= DaojuType::GoldBrick; }
// Adds in 64 bits and then clamps: INT32_MAX plus 1 stays INT32_MAX instead of wrapping, and a
// negative sum becomes 0.
int32_t SumClamped(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, 0, INT32_MAX));
}
}  // namespace

std::string UIAdDaoju::CardProgressText(int64_t num) {
  return LocMoney::MoneyFormatWithLogo(num) + " / " +
         LocMoney::MoneyFormatWithLogo(NewTiXianManager::SephoraMaxNum);
}

std::string UIAdDaoju::BarProgressText(int32_t num) {
  return std::to_string(num) + " / " + std::to_string(NewTiXianManager::MoneyBarMaxNum);
}

int32_t UIAdDaoju::Claims(DaojuType type) {
  Data::GameData* data = Record();
  if (!data || !Counted(type)) return 0;
  const auto& list = data->daojuNum.Value();
  const int32_t i = Index(type);
  // A list too short for this kind counts as no claims, and so does a negative saved value; either
  // way the next claim is free.
  return list && i < static_cast<int32_t>(list->size()) ? std::max(0, (*list)[i]) : 0;
}

void UIAdDaoju::Start() {
  if (platform::Button* b = Adbtns_btn.get()) b->onClick.AddListener([this] { AdBtnsOnClick(); });
  if (platform::Button* b = Close_btn.get()) b->onClick.AddListener([this] { CloseBtnOnClick(); });
  if (platform::Button* b = btnNothanks.get()) b->onClick.AddListener([this] { CloseBtnOnClick(); });
}

// Releasing the flag here covers the faded close as well as a plain deactivation. The light's
// rotation loops forever and is stopped here too.
void UIAdDaoju::OnDisable() {
  BigMoneyMgr::inBigMoneyUI = false;
  if (platform::GameObject* l = transLight.get()) platform::Tweens::Kill(l->transform());
}

void UIAdDaoju::OnDestroy() { RemoveHandlers(); }

void UIAdDaoju::SetInfo(DaojuType type) {
  // Must come before any change below: a refused call leaves the open dialog's kind, amount and
  // claim state untouched.
  if (IsActive() || BigMoneyMgr::inBigMoneyUI) return;
  if (platform::GameObject* l = transLight.get()) {
    platform::Tweens::Kill(l->transform());
    platform::DOLocalRotate(l->transform(), 720, 20, platform::RotateMode::FastBeyond360)
        .SetLoops(-1, platform::LoopType::Incremental)
        .SetEase(platform::Ease::Linear);
  }
  BigMoneyMgr::inBigMoneyUI = true;
  // The group may still carry the state of an earlier fade, so a running tween is stopped and the
  // dialog made fully visible and tappable again.
  if (platform::CanvasGroup* g = Cg()) {
    platform::Tweens::Kill(g);
    g->setAlpha(1);
    g->interactable = true;
  }
  // The + 1 is there because the upper bound is exclusive; amounts run from 25000 to 39999, both
  // included.
  randomMoney = platform::Random::Range(kRandomMoneyMin, kRandomMoneyMax + 1);
  // A paid claim leaves this set when the dialog closes, so the next opening has to clear it or
  // the button would stay dead.
  claiming_ = false;
  if (platform::Button* b = Adbtns_btn.get()) b->setInteractable(true);
  gameObject().SetActive(true);
  daojuType = type;

  // One object serves all kinds, so the parts of the previous kind are hidden first and the switch
  // turns on what this one needs.
  ShowOf(Icon_img.get(), false);
  ShowOf(Goid_img.get(), false);
  ShowOf(Money_img.get(), false);
  Show(ImgProgressBg_tr.get(), false);
  if (Icon_txt) Icon_txt->setText("");
  Data::GameData* data = Record();
  // Gold bricks are counted by Pay as well, but that count is ignored here and they stay free.
  videoNum = type == DaojuType::GoldBrick ? 0 : Claims(type);
  switch (type) {
    case DaojuType::Sphora:
    case DaojuType::Amazon: {
      const bool first = type == DaojuType::Sphora;
      if (platform::Image* icon = Icon_img.get()) {
        icon->gameObject().SetActive(true);
        icon->transform().setLocalScale({0.9f, 0.9f, 1});
        PlonqTools::LoadSprite(icon, kAtlas, first ? "SEPHORA1" : "AMAZON1");
      }
      Show(ImgProgressBg_tr.get(), true);
      // Without a record the bar starts at 0. The cast to float below keeps the division from
      // dropping the fraction.
      const int32_t num = data ? (first ? data->sephoraNum.Value() : data->amazonNum.Value()) : 0;
      ShowProgress(static_cast<float>(num) / NewTiXianManager::SephoraMaxNum, CardProgressText(num), false);
      if (Icon_txt)
        Icon_txt->setText(std::string(first ? "<color=#FFA1A1>" : "<color=#FFFFFF>") +
                          LocMoney::MoneyFormatWithLogo(randomMoney) + "</color>");
      break;
    }
    case DaojuType::Moneybar: {
      Show(ImgProgressBg_tr.get(), true);
      ShowOf(Money_img.get(), true);
      const int32_t num = data ? data->moneyBarNum.Value() : 0;
      ShowProgress(static_cast<float>(num) / NewTiXianManager::MoneyBarMaxNum, BarProgressText(num), false);
      if (platform::Image* icon = Icon_img.get()) {
        PlonqTools::LoadSprite(icon, kAtlas, "moneybar");
        icon->transform().setLocalScale({1.4f, 1.4f, 1});
        icon->gameObject().SetActive(false);
      }
      break;
    }
    case DaojuType::GoldBrick:
      ShowOf(Goid_img.get(), true);
      break;
    case DaojuType::none:
      break;
  }
  // The claim button's own picture is lit for a free claim; a paid one shows the button's video look.
  if (platform::Button* b = Adbtns_btn.get())
    if (auto* img = b->gameObject().GetComponent<platform::Image>())
      img->setColor({1, 1, 1, videoNum == 0 ? 1.0f : 0.0f});
  // A reopening within 2 s of a paid one: its pending reveal is replaced, never lost, so the
  // closes are never left hidden.
  if (closeButtonsTimer_ && !closeButtonsTimer_->isDone()) {
    closeButtonsTimer_->Cancel();
    ShowOf(btnNothanks.get(), true);
    ShowOf(Close_btn.get(), true);
  }
  // For a kind claimed twice before, videoNum is 2 and both closes stay hidden for 2 s. A gold
  // brick takes neither branch and leaves them as they are.
  const bool paid = videoNum > 0 && type != DaojuType::GoldBrick;
  if (paid) {
    ShowOf(btnNothanks.get(), false);
    ShowOf(Close_btn.get(), false);
    platform::Ref<UIAdDaoju> self(this);
    closeButtonsTimer_ = platform::Timer::Register(
        kCloseButtonsDelay,
        [self] {
          if (UIAdDaoju* d = self.get()) {
            ShowOf(d->btnNothanks.get(), true);
            ShowOf(d->Close_btn.get(), true);
          }
        },
        this);
  } else if (type != DaojuType::GoldBrick) {
    ShowOf(btnNothanks.get(), true);
    ShowOf(Close_btn.get(), true);
  }
}

// The yellow bar jumps to the new value and the green one can follow over half a second. Only the
// fill is clamped: progress at 120% of the goal draws a full bar, while the text shows the real
// number.
void UIAdDaoju::ShowProgress(float fill, const std::string& text, bool tween) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (platform::Image* y = ProgressYellow_img.get()) y->setFillAmount(fill);
  if (platform::Image* g = ProgressGreen_img.get()) {
    platform::Tweens::Kill(g);
    if (tween)
      platform::DOFillAmount(g, fill, 0.5f);
    else
      g->setFillAmount(fill);
  }
  if (TxtProgress_txt) TxtProgress_txt->setText(text);
}

void UIAdDaoju::AdBtnsOnClick() {
  if (!IsActive() || claiming_) return;
  if (videoNum == 0) {
    // Locked before paying: a second tap while the dialog fades out pays nothing more.
    claiming_ = true;
    if (platform::Button* b = Adbtns_btn.get()) b->setInteractable(false);
    AdComplete("");
    return;
  }
  M_AdController* ads = M_AdController::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) return;
  claiming_ = true;
  if (platform::Button* b = Adbtns_btn.get()) b->setInteractable(false);
  // Subscribed before the video is shown, so an outcome reported straight away isn't missed.
  Subscribe();
  ads->ShowRewardVideoAd(ToString(EVENTLOG::AdDialogUI));
}

void UIAdDaoju::Subscribe() {
  M_AdController* ads = M_AdController::Instance();
  if (!ads) return;
  // Clears an earlier pair first; overwriting their ids would leave them attached with no way to
  // remove them.
  RemoveHandlers();
  platform::Ref<UIAdDaoju> self(this);
  completeId_ = ads->onRewardVideoComplete.Add([self](const std::string& from) {
    if (UIAdDaoju* d = self.get()) d->AdComplete(from);
  });
  errorId_ = ads->onRewardVideoError.Add([self](const std::string& from) {
    if (UIAdDaoju* d = self.get()) d->AdError(from);
  });
}

// An id of 0 means not subscribed, so this can be called repeatedly, and also when no video was
// ever asked for.
void UIAdDaoju::RemoveHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (completeId_) ads->onRewardVideoComplete.Remove(completeId_);
    if (errorId_) ads->onRewardVideoError.Remove(errorId_);
  }
  completeId_ = errorId_ = 0;
}

// Also called directly for a free claim, where no handlers are attached and the removal does
// nothing.
void UIAdDaoju::AdComplete(const std::string&) {
  RemoveHandlers();
  // One payment per opening: only the claim started by the button pays.
  if (!claiming_) return;
  Pay();
}

void UIAdDaoju::Pay() {
  // videoNum was read when the dialog opened, so it still tells a video claim from a free one
  // here. A video claim moves this counter from, say, 4 to 5; a free one leaves it alone.
  if (videoNum > 0) PDM::TixianBuffCount(SumClamped(PDM::TixianBuffCount(), 1));
  Data::GameData* data = Record();
  const DaojuType type = daojuType;
  // A gold brick goes onto the board and needs no record, so it is let through; the other kinds
  // have nowhere to store their progress.
  if (!data && type != DaojuType::GoldBrick) {
    Log::Error("UIAdDaoju: no saved prop progress; the claim pays nothing");
    CloseBtnOnClick();
    return;
  }
  switch (type) {
    case DaojuType::Sphora:
    case DaojuType::Amazon: {
      auto& field = type == DaojuType::Sphora ? data->sephoraNum : data->amazonNum;
      // Saved progress of 100 and an amount of 30000 give 30100, which is stored first and then
      // shown, so bar and record agree.
      const int32_t num = SumClamped(field.Value(), randomMoney);
      field.SetValue(num);
      ShowProgress(static_cast<float>(num) / NewTiXianManager::SephoraMaxNum, CardProgressText(num), true);
      if (GameManager* game = GameManager::ins)
        game->InstansGame(type == DaojuType::Sphora ? EffType::Sphora : EffType::Amazon, 6);
      break;
    }
    case DaojuType::Moneybar: {
      const int32_t num = SumClamped(data->moneyBarNum.Value(), 1);
      data->moneyBarNum.SetValue(num);
      ShowProgress(static_cast<float>(num) / NewTiXianManager::MoneyBarMaxNum, BarProgressText(num), true);
      if (GameManager* game = GameManager::ins) game->InstansGame(EffType::Moneybar, 1);
      break;
    }
    case DaojuType::GoldBrick:
      if (GameManager* game = GameManager::ins)
        game->AddGoldWood(1);
      else
        Log::Error("UIAdDaoju: no board to add the gold brick on");
      break;
    // Closes without counting a claim, which also keeps none away from the list index below.
    default:
      CloseBtnOnClick();
      return;
  }
  if (data) {
    auto list = data->daojuNum.Value();
    if (list) {
      const auto i = static_cast<size_t>(Index(type));
      // A list too short for this kind is filled up with zeros, so a first money bar (index 2)
      // goes from 0 to 1 and its next opening asks for a video.
      if (list->size() <= i) list->resize(Data::GameData::kDaojuTypes, 0);
      (*list)[i] = SumClamped((*list)[i], 1);
      // Saved at once: a claim lost to a kill would make the next one of its kind free again.
      if (NewTiXianManager* ladder = NewTiXianManager::ins) ladder->SaveData();
    }
  }
  CloseBtnOnClick();
}

// Nothing is paid or counted. Clearing claiming_ and unlocking the button lets the player try
// again in the same opening.
void UIAdDaoju::AdError(const std::string&) {
  RemoveHandlers();
  claiming_ = false;
  if (platform::Button* b = Adbtns_btn.get()) b->setInteractable(true);
}

void UIAdDaoju::CloseBtnOnClick() {
  // A second close is ignored once the dialog is inactive. Without a hub there is no fade, and the
  // direct deactivation still reaches OnDisable, which frees the flag.
  if (!IsActive()) return;
  if (UIManager* hub = UIManager::ins)
    hub->AniCloseOtherUI(Cg(), false);
  else
    gameObject().SetActive(false);
}

}  // namespace Plonq
