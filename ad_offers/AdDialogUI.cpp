/*
 * Presents one ad offer in one of two forms: a plain form with a get button, or a ladder form for
 * AddBall offers, where claims fill a bar and raise the level. Video claims of both forms go
 * through Spinner and Subscribe. A plain claim then closes the dialog and ApplyEffect acts on the
 * board a moment later; a ladder claim goes through AddBuyBallAward, and FinishClaim closes.
 * `currentAdButton` must be set before the dialog is enabled, and `busy` keeps a second claim from
 * starting. Level and bar count live in PlayerDataManager, not in the dialog.
 */
#include "ad_offers/AdDialogUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ad_offers/BtnAdController.h"
#include "board/BallManager.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "board/SlotMachineManager.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/DialogCfg.h"
#include "helpers/event/M_EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "shell/EVENTLOG.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "shell/TipMgr.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
using PDM = PlayerDataManager;

void Click() {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::ButtonClick);
}
// `on` is the interactable state: false locks, true frees. A missing button is skipped.
void Lock(platform::Button* b, bool on) {
  if (b) b->setInteractable(on);
}
void Show(platform::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
void Write(platform::Text* t, const std::string& s) {
  if (t) t->setText(s);
}
std::string TypeName(const std::shared_ptr<AdButton>& b) { return b ? BtnAdTypeName(b->type) : "None"; }
}  // namespace

// --- the ladder table ---

LadderRow LadderTable::Row(int level) const {
  // Levels outside the ladder use its nearest end: 0 reads row 1 and 12 reads row 10.
  level = std::clamp(level, 1, 10);
  for (const auto& r : rows)
    if (r.mLevel == level) return r;
  Log::Error("AdDialogUI: the ladder has no level " + std::to_string(level));
  // The substitute row needs one claim and pays no balls. Its count of 1 keeps divisions by mCount
  // valid.
  return {level, 1, 0};
}

// A valid table has exactly one row for each level from 1 to 10, and every row needs at least one
// claim and pays at least one ball. `why` may be null; otherwise it receives the first problem
// found.
bool LadderTable::Valid(std::string* why) const {
  for (int level = 1; level <= 10; ++level) {
    const auto n =
        std::count_if(rows.begin(), rows.end(), [level](const LadderRow& r) { return r.mLevel == level; });
    if (n != 1) {
      if (why) *why = "level " + std::to_string(level) + " appears " + std::to_string(n) + " times";
      return false;
    }
  }
  for (const auto& r : rows)
    if (r.mCount < 1 || r.mNum < 1) {
      if (why) *why = "level " + std::to_string(r.mLevel) + " needs no claim or pays no ball";
      return false;
    }
  return true;
}

// Takes the table from the config manager and falls back to the local JSON asset when the manager
// or its table is absent. With neither, the result is empty. An incomplete table is logged but
// still returned, and Row covers its gaps with the substitute row.
LadderTable LadderTable::Load() {
  LadderTable out;
  std::shared_ptr<Game::Cfg::DialogCfg> cfg;
  if (Corlane::Vanta::CfgMgr()) cfg = Corlane::Vanta::GetCfg<Game::Cfg::DialogCfg>();
  if (!cfg) {
    if (auto j = platform::Resources::LoadJson("Vanta/Cfgs/DialogCfg")) {
      auto local = std::make_shared<Game::Cfg::DialogCfg>();
      std::string error;
      if (local->ReadAsset(*j, error))
        cfg = local;
      else
        Log::Error("AdDialogUI: DialogCfg cannot be read: " + error);
    }
  }
  if (!cfg) return out;
  // A level without an entry is left out here, and Valid reports it below.
  for (int level = 1; level <= 10; ++level)
    if (const auto* e = cfg->GetEntryByKey(level)) out.rows.push_back({e->mLevel(), e->mCount(), e->mNum()});
  std::string why;
  if (!out.Valid(&why)) Log::Error("AdDialogUI: DialogCfg is incomplete: " + why);
  return out;
}

// --- life ---

bool AdDialogUI::InBonusTime() { return MainGameUI::Isjili; }

void AdDialogUI::Awake() {
  // A ladder given before the wake (a test's) is kept.
  if (ladder.rows.empty()) ladder = LadderTable::Load();
}

void AdDialogUI::Start() {
  // The size is recorded before any claim, because SetBtnRectSize restores the button to it.
  if (platform::Button* b = btn_get.get()) {
    if (auto* rt = b->gameObject().GetComponent<platform::RectTransform>())
      adBtnStartSizeDelta = rt->sizeDelta();
    b->onClick.AddListener([this] { OnGetTap(); });
  }
  if (platform::Button* b = btn_close.get()) b->onClick.AddListener([this] { CloseBtnEvent(); });
  if (platform::Button* b = closeBtn45.get()) b->onClick.AddListener([this] { CloseBtnEvent(); });
  if (platform::Button* b = adBtn45.get()) b->onClick.AddListener([this] { adBtn45ClickEvent(); });
  if (platform::Button* b = btnFreeBuyBall.get()) b->onClick.AddListener([this] { OnBtnFreeBuyBall(); });
  if (platform::Button* b = btnMoneyBuyBall.get()) b->onClick.AddListener([this] { OnBtnMoneyBuyBall(); });
}

void AdDialogUI::Update() {
#ifdef PLONQ_DEV_TOOLS
  // The key starts a plain claim directly, without the bonus-time check and the click events of
  // OnGetTap.
  if (platform::Keyboard::GetKeyDown('a')) NoAdAddBall();
#endif
}

// The ad controller holds the callbacks, so they are taken out before the dialog goes.
void AdDialogUI::OnDestroy() { RemoveHandlers(); }

void AdDialogUI::OnEnable() {
  if (platform::Image* m = Mask.get()) m->setColor({0, 0, 0, 0.5882353f});
  transform().setLocalScale({1, 1, 1});
  // Hidden for every offer first; only the AddBall branch below shows it again.
  if (limitTips) Show(&limitTips->gameObject(), false);
  busy = false;
  if (currentAdButton) {
    Write(title.get(), currentAdButton->Title());
    Write(introduce.get(), currentAdButton->Introduce());
    const AdButtonAttribute* look =
        BtnAdController::ins ? BtnAdController::ins->GetAdBtnAttributeByType(currentAdButton->type) : nullptr;
    if (platform::Image* img = bigIcon.get(); img && look) {
      img->setSprite(look->bigIcon);
      img->SetNativeSize();
    }
  }
  Lock(btn_get.get(), true);
  M_SDK::TaEventLog("AdUI", {{"type", TypeName(currentAdButton)}, {"from", "adButton"}});
  if (currentAdButton && currentAdButton->type == BtnAdType::AddBall) {
    const std::string today = GameManager::ins ? GameManager::ins->GetServerDateTime() : "";
    // A new server date starts a new daily count. This has to come before the count is compared
    // with the limit, or yesterday's claims would still lock the button.
    if (today != PDM::AddFreeBallsDateTime()) {
      PDM::AddFreeBallsTimes(0);
      PDM::AddFreeBallsDateTime(today);
    }
    Lock(btn_get.get(), PDM::AddFreeBallsTimes() < GameManager::FreeAddBallMaxTimes);
    if (platform::Text* t = limitTips.get()) {
      Show(&t->gameObject(), true);
      t->setText("remaining: " + std::to_string(GameManager::FreeAddBallMaxTimes - PDM::AddFreeBallsTimes()) +
                 "/30");
    }
    PDM::ShowFreeballAdUITimes(PDM::ShowFreeballAdUITimes() + 1);
  }
  SetGetBtn();
  Lock(btn_close.get(), true);
  // This is the final state of the get button: for AddBall it is usable only below the daily
  // limit, for other offers at once.
  if (currentAdButton && currentAdButton->type == BtnAdType::AddBall)
    Lock(btn_get.get(), PDM::AddFreeBallsTimes() < GameManager::FreeAddBallMaxTimes);
  else
    Lock(btn_get.get(), true);
  PDM::UIGradeNum(PDM::UIGradeNum() + 1);
  if (M_AdController* ads = M_AdController::Instance()) ads->ShowBanner();
}

void AdDialogUI::OnDisable() {
  // OnEnable raised the count before this, so starting from 0 the fifth raise is the first to
  // pass: 5 > 4.
  if (PDM::UIGradeNum() > 4 && UIManager::ins) UIManager::ins->ShowAppraise();
  if (M_AdController* ads = M_AdController::Instance()) ads->HideBanner();
}

// Chooses the form. AddBall shows `superGift` with the ladder, and other offers, or none, show
// `normol`. The light's old tween is killed before a new one starts, because these loops never end
// by themselves and would otherwise pile up with each opening.
void AdDialogUI::SetGetBtn() {
  if (currentAdButton && currentAdButton->type == BtnAdType::AddBall) {
    Show(normol.get(), false);
    Show(superGift.get(), true);
    if (platform::GameObject* l = transLight45.get()) {
      platform::Tweens::Kill(l->transform());
      platform::DOLocalRotate(l->transform(), 720, 20, platform::RotateMode::FastBeyond360)
          .SetLoops(-1, platform::LoopType::Incremental)
          .SetEase(platform::Ease::Linear);
    }
    // Zero means the free claim is still unused. Then only the free button is shown; once
    // OnBtnFreeBuyBall has set the value to 1, the money and video buttons take its place.
    const bool free = PDM::FreeVideoFiret() == 0;
    if (btnFreeBuyBall) Show(&btnFreeBuyBall->gameObject(), free);
    if (btnMoneyBuyBall) Show(&btnMoneyBuyBall->gameObject(), !free);
    if (adBtn45) Show(&adBtn45->gameObject(), !free);
    WriteLadder();
    PDM::Show45BallAdTimes(PDM::Show45BallAdTimes() + 1);
    return;
  }
  Show(AdBtns.get(), true);
  Show(normol.get(), true);
  Show(superGift.get(), false);
  if (platform::GameObject* l = transLightNormal.get()) {
    platform::Tweens::Kill(l->transform());
    platform::DOLocalRotate(l->transform(), 720, 20, platform::RotateMode::FastBeyond360)
        .SetLoops(-1, platform::LoopType::Incremental)
        .SetEase(platform::Ease::Linear);
  }
}

// --- the plain form ---

void AdDialogUI::OnGetTap() {
  Click();
  // During bonus time a tap only closes the dialog and no claim starts.
  if (InBonusTime()) {
    Close();
    return;
  }
  // Tested here as well as in NoAdAddBall, so that an ignored tap is not logged or counted as a
  // click.
  if (busy) return;
  NoAdAddBall();
  if (currentAdButton && currentAdButton->type == BtnAdType::AddBall) {
    M_SDK::EventLog(EVENTLOG::AdDialogUI, "click", "free_" + freeballsFrom);
    PDM::FreeballClickFreeTimes(PDM::FreeballClickFreeTimes() + 1);
    M_SDK::EventLog(EVENTLOG::AdDialogUI, "FreeballClickBtnFreeTimes",
                    std::to_string(PDM::FreeballClickFreeTimes()));
  } else {
    M_SDK::EventLog(EVENTLOG::AdDialogUI, "click", "free_AdBtn_" + TypeName(currentAdButton));
  }
}

// Starts the wait for a video for any plain offer, in spite of the name. Balls without a video are
// only the fallback at the end of Spinner.
void AdDialogUI::NoAdAddBall() {
  if (busy) return;
  busy = true;
  StartLoadingSetting(true);
  adNoClickAdTimes = 0;
  SetBtnRectSize();
  spinner_ = StartRoutine(Spinner(true));
}

// `isNormal` selects the form: true locks the plain buttons and shows their spinner, false does
// the same for the ladder. EndLoadingSetting must get the same value, or the wrong set is freed.
void AdDialogUI::StartLoadingSetting(bool isNormal) {
  if (isNormal) {
    Lock(btn_get.get(), false);
    Lock(btn_close.get(), false);
  } else {
    Lock(adBtn45.get(), false);
    Lock(closeBtn45.get(), false);
    Lock(btnMoneyBuyBall.get(), false);
  }
  if (platform::GameObject* s = isNormal ? loadingImage.get() : loading45.get()) {
    s->SetActive(true);
    s->transform().setLocalRotation(0);
  }
}

void AdDialogUI::EndLoadingSetting(bool isNormal) {
  if (platform::GameObject* s = isNormal ? loadingImage.get() : loading45.get()) {
    // The tween is killed before the angle is reset, or a running half turn would move the image
    // off zero again.
    platform::Tweens::Kill(s->transform());
    s->transform().setLocalRotation(0);
    s->SetActive(false);
  }
  if (isNormal) {
    Lock(btn_get.get(), true);
    Lock(btn_close.get(), true);
  } else {
    Lock(adBtn45.get(), true);
    Lock(closeBtn45.get(), true);
    Lock(btnMoneyBuyBall.get(), true);
  }
}

// Polls for a video every half second, waiting before each check. A ready video is subscribed to
// and shown, and `busy` stays set until its outcome. If no check succeeds, a ball claim may fall
// back to the player's no-ad credit; otherwise the form is freed for another try.
platform::Routine AdDialogUI::Spinner(bool isNormal) {
  for (int loop = 0; loop < kSpinnerLoops; ++loop) {
    if (platform::GameObject* s = isNormal ? loadingImage.get() : loading45.get())
      platform::DOLocalRotate(s->transform(), s->transform().localRotation() - 180, 0.5f,
                              platform::RotateMode::FastBeyond360)
          .SetEase(platform::Ease::Linear);
    co_await platform::WaitForSeconds{0.5};
    M_AdController* ads = M_AdController::Instance();
    if (ads && ads->IsRewardedVideoReady()) {
      EndLoadingSetting(isNormal);
      // The buttons look live again, but `busy` keeps them from starting a second video.
      Subscribe(!isNormal);
      ads->ShowRewardVideoAd("AdDialogUI_" + TypeName(currentAdButton));
      co_return;
    }
  }
  // A ladder claim always concerns balls; a plain one does so only for an AddBall offer.
  const bool addBall = !isNormal || (currentAdButton && currentAdButton->type == BtnAdType::AddBall);
  if (addBall && PDM::NoAdGetBallCount() > 0) {
    platform::Ref<AdDialogUI> self(this);
    // The credit is spent and the form released only in the callback. Until then the spinner stays
    // up and `busy` blocks further claims.
    GrantBalls(10, "noAdGetBall", [self, isNormal] {
      AdDialogUI* d = self.get();
      if (!d) return;
      d->EndLoadingSetting(isNormal);
      PDM::NoAdGetBallCount(PDM::NoAdGetBallCount() - 1);
      d->busy = false;
      d->Close();
    });
    co_return;
  }
  EndLoadingSetting(isNormal);
  busy = false;
}

// `ladderClaim` is captured with the handlers, so the outcome goes to the pair that belongs to the
// form which started the video.
void AdDialogUI::Subscribe(bool ladderClaim) {
  M_AdController* ads = M_AdController::Instance();
  if (!ads) return;
  // One video, one set of handlers: a second subscription would pay the same video twice.
  RemoveHandlers();
  platform::Ref<AdDialogUI> self(this);
  completeId_ = ads->onRewardVideoComplete.Add([self, ladderClaim](const std::string& from) {
    if (AdDialogUI* d = self.get()) ladderClaim ? d->SurperGiftAdComplete(from) : d->AdComplete(from);
  });
  errorId_ = ads->onRewardVideoError.Add([self, ladderClaim](const std::string& from) {
    if (AdDialogUI* d = self.get()) ladderClaim ? d->SurperGiftAdError(from) : d->AdError(from);
  });
}

// An id of 0 means no subscription, so calling this again after an outcome does nothing.
void AdDialogUI::RemoveHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    if (completeId_) ads->onRewardVideoComplete.Remove(completeId_);
    if (errorId_) ads->onRewardVideoError.Remove(errorId_);
  }
  completeId_ = errorId_ = 0;
}

// True when this offer is ZivUvur or Add10MoneyObs and the ad button currently holds the same
// type. Types are compared, not objects: a ZivUvur dialog gives false once the button has moved on
// to SlowDown.
bool AdDialogUI::isAdd10MoneyFromAdButton() const {
  if (!currentAdButton || !BtnAdController::ins || !BtnAdController::ins->currentAdButton) return false;
  const BtnAdType t = currentAdButton->type;
  return (t == BtnAdType::ZivUvur || t == BtnAdType::Add10MoneyObs) &&
         BtnAdController::ins->currentAdButton->type == t;
}

void AdDialogUI::AdComplete(const std::string&) {
  RemoveHandlers();
  busy = false;
  if (!currentAdButton) return;
  PDM::TixianBuffCount(PDM::TixianBuffCount() + 1);
  PDM::TixianAdCount(PDM::TixianAdCount() + 1);
  // The test also proves that `ins` is not null, so it can be used without a check of its own.
  if (isAdd10MoneyFromAdButton()) BtnAdController::ins->AgainSyncStartCountDown();
  CloseWithFade(true);
  // The offer is kept by its own pointer, so the effect matches the watched video even if
  // `currentAdButton` changes during the delay.
  std::shared_ptr<AdButton> offer = currentAdButton;
  // The dialog is inactive by then; the board owns the delayed effect.
  platform::Object* owner = GameManager::ins ? static_cast<platform::Object*>(GameManager::ins) : this;
  platform::Ref<AdDialogUI> self(this);
  effectTimer_ = platform::Timer::Register(
      0.2f,
      [self, offer] {
        if (AdDialogUI* d = self.get()) d->ApplyEffect(offer);
      },
      owner);
}

// The dialog stays open. Spinner already freed the buttons before the video, so clearing `busy` is
// enough to allow another try.
void AdDialogUI::AdError(const std::string&) {
  M_SDK::EventLog(EVENTLOG::AdDialogUI, "is",
                  currentAdButton && currentAdButton->type == BtnAdType::AddBall
                      ? "error_" + freeballsFrom
                      : "error_AdBtn_" + TypeName(currentAdButton));
  RemoveHandlers();
  busy = false;
}

// Carries out the offer after the dialog has closed. Each case checks the manager it needs and
// does nothing when that manager is absent.
void AdDialogUI::ApplyEffect(std::shared_ptr<AdButton> offer) {
  if (!offer) return;
  BtnAdController* ad = BtnAdController::ins;
  ObstacleManager* cells = ObstacleManager::ins;
  switch (offer->type) {
    case BtnAdType::ZivUvur:
      if (BallManager* balls = BallManager::ins)
        for (int i = 0; i < offer->addQty; ++i) {
          // A uniform point of the disc of radius 2.
          const float a = platform::Random::Range(0.0f, 6.2831853f);
          // The square root keeps the density even. A quarter of the disc's area lies within half
          // its radius, and a Value() of 0.25 gives r = 2 * 0.5 = 1, exactly that half.
          const float r = 2.0f * std::sqrt(platform::Random::Value());
          balls->DropZivUvur({r * std::cos(a), r * std::sin(a)});
        }
      break;
    case BtnAdType::BigBomb: {
      const AdButtonAttribute* look = ad ? ad->GetAdBtnAttributeByType(BtnAdType::BigBomb) : nullptr;
      if (look && !look->fxPref.empty())
        if (platform::GameObject* fx = gameObject().scene().Instantiate(look->fxPref)) {
          platform::Ref<platform::GameObject> f(fx);
          platform::Timer::Register(3.0f, [f] {
            if (platform::GameObject* g = f.get()) g->scene().Destroy(g);
          });
        }
      // The three timers count from the same moment: obstacles die at 0.7 s, new ones are created
      // at 1.5 s and the effect object is destroyed at 3 s. Creation must stay later than the
      // kill, or the new obstacles would die too.
      platform::Timer::Register(
          0.7f,
          [] {
            if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(AUDIOTYPE::Bomb);
            // The loop runs over a copy, so a Kill that changes the shared list cannot upset the
            // iteration.
            const auto list = ObstacleManager::obstacleList;
            for (ObstacleController* c : list)
              if (c) c->Kill(false);
          },
          GameManager::ins);
      if (ad) {
        // With two bombs in quick succession, only the later one refills the board, 1.5 s after it
        // went off.
        if (ad->bigBombTimer) ad->bigBombTimer->Cancel();
        ad->bigBombTimer = platform::Timer::Register(
            1.5f,
            [] {
              if (ObstacleManager* m = ObstacleManager::ins) m->CreateSceneObstacleForConfig();
            },
            ad);
      }
      break;
    }
    case BtnAdType::Rewardx2:
      // Rewardx2, Unstoppable and SlowDown raise flags on the ad controller, and this dialog does
      // not lower them.
      if (ad) ad->Rewardx2 = true;
      break;
    case BtnAdType::Unstoppable:
      if (cells) cells->AllEntityToCoin();
      if (ad) ad->Unstoppable = true;
      break;
    case BtnAdType::Fullfill:
      for (ObstacleController* c : ObstacleManager::obstacleList) {
        if (!c) continue;
        // Only empty and entity cells are turned into money or coins; cells of other types keep
        // theirs.
        const ObstacleType t = c->obstacleType();
        if (t == ObstacleType::empty || t == ObstacleType::entity)
          c->setObstacleType(platform::Random::Range(0, 2) == 1 ? ObstacleType::money : ObstacleType::coin);
      }
      break;
    case BtnAdType::SlowDown:
      if (ad) ad->SlowDown = true;
      break;
    case BtnAdType::SpinNow:
      if (SlotMachineManager* slot = SlotMachineManager::ins)
        slot->StartMachine(true, false, SlotTriggerType::slot);
      break;
    case BtnAdType::AddBall:
      // Counts towards the daily limit checked in OnEnable. Ladder claims raise the same count in
      // AddBuyBallAward.
      PDM::AddFreeBallsTimes(PDM::AddFreeBallsTimes() + 1);
      GrantBalls(offer->addQty, "prop", {});
      break;
    case BtnAdType::OneMoreSlots:
      if (SlotMachineManager* slot = SlotMachineManager::ins) slot->Cancel();
      // Runs on the board because the dialog is inactive by now.
      if (GameManager::ins) GameManager::ins->StartRoutine(SyncOneMoreSlots());
      break;
    case BtnAdType::Add5MoneyObs:
      if (cells) cells->EmptyToMoneyCount(5);
      break;
    case BtnAdType::Add10MoneyObs:
      if (cells) cells->EmptyToMoneyCount(10);
      break;
    default:
      break;
  }
}

platform::Routine AdDialogUI::SyncOneMoreSlots() {
  // The cancelled machine may still be running, so the new start waits for it to stop. The manager
  // is looked up again afterwards, since it may have gone during the wait.
  co_await platform::WaitUntil{[] { return !SlotMachineManager::ins || !SlotMachineManager::ins->isRun; }};
  if (SlotMachineManager* slot = SlotMachineManager::ins)
    slot->StartMachine(false, true, SlotTriggerType::slot);
}

// Hands `then` on to the board's AddBall. Without a board it is called directly, because callers
// put their closing steps there and would otherwise stay open.
void AdDialogUI::GrantBalls(int count, const std::string& from, std::function<void()> then) {
  if (!GameManager::ins) {
    Log::Error("AdDialogUI: no board to grant balls on");
    if (then) then();
    return;
  }
  GameManager::ins->AddBall(count, true, from, 0, std::move(then));
}

void AdDialogUI::CloseBtnEvent() {
  Click();
  if (isBuy30BallClosePresentBall) {
    // Cleared before the grant, so a second tap cannot give the 5 balls again. The dialog closes
    // once the grant calls back.
    isBuy30BallClosePresentBall = false;
    platform::Ref<AdDialogUI> self(this);
    GrantBalls(5, "buy30BallClosePage", [self] {
      if (AdDialogUI* d = self.get()) d->Close();
    });
  } else {
    Close();
  }
  M_SDK::TaSetUserProperties({{"cumulativeUse45BallAdTimes", PDM::CumulativeUse45BallAdTimes()}});
  // Counts closes since the last claim was started; NoAdAddBall and adBtn45ClickEvent set it back
  // to 0.
  ++adNoClickAdTimes;
  SetBtnRectSize();
}

// Keeps the close counter within 0 to 3, so a fourth close in a row leaves it at 3, and puts both
// ad buttons back to their normal size. The counter does not affect the size.
void AdDialogUI::SetBtnRectSize() {
  adNoClickAdTimes = std::clamp(adNoClickAdTimes, 0, 3);
  if (platform::Button* b = adBtn45.get())
    if (auto* img = b->gameObject().GetComponent<platform::Image>()) img->SetNativeSize();
  if (platform::Button* b = btn_get.get())
    if (auto* rt = b->gameObject().GetComponent<platform::RectTransform>())
      if (adBtnStartSizeDelta.x > 0) rt->setSizeDelta(adBtnStartSizeDelta);
}

// --- the ladder ---

std::string AdDialogUI::LevelText(int level) { return level >= 10 ? "MAX" : "LV." + std::to_string(level); }

// "MAX" needs both the top level and a full count: level 10 with 5 of 5 gives "MAX", level 10 with
// 3 of 5 gives "3/5", and level 4 with 5 of 5 gives "5/5".
std::string AdDialogUI::SliderText(int level, int slider, int count) {
  if (level >= 10 && slider >= count) return "MAX";
  return std::to_string(slider) + "/" + std::to_string(count);
}

// Draws the ladder from the stored level and count. Below the top it shows this level's balls
// beside the next level's; at level 10 there is no next row, so those texts give way to
// `next2_txt`.
void AdDialogUI::WriteLadder() {
  const int level = std::clamp(PDM::AdDialogeLevel(), 1, 10);
  const int slider = PDM::AdDialogeSlider();
  const LadderRow cur = ladder.Row(level);
  const LadderRow next = ladder.Row(std::min(level + 1, 10));
  Write(next_txt.get(), "<color=#00D600>" + std::to_string(cur.mNum) + " to</color> <color=#ffde00>" +
                            std::to_string(next.mNum) + "</color>");
  Write(slider_txt.get(), SliderText(level, slider, cur.mCount));
  const bool top = level >= 10;
  // A count of 2 with an mCount of 4 fills half the bar, while the top level always shows it full.
  if (platform::Image* img = slider_img.get())
    img->setFillAmount(top ? 1.0f : static_cast<float>(slider) / std::max(1, cur.mCount));
  if (next_txt) Show(&next_txt->gameObject(), !top);
  Show(next1_txt.get(), !top);
  if (slider_txt) Show(&slider_txt->gameObject(), !top);
  if (next2_txt) Show(&next2_txt->gameObject(), top);
  Write(level_txt.get(), LevelText(level));
  Write(num_txt.get(), "+" + std::to_string(cur.mNum));
}

void AdDialogUI::OnBtnFreeBuyBall() {
  Click();
  if (PDM::FreeVideoFiret() != 0 || busy) return;
  busy = true;
  // Must run before the flag is set. While FreeVideoFiret is 0, the award leaves out the two
  // Tixian counts, so the free claim is not counted as a watched video.
  AddBuyBallAward();
  PDM::FreeVideoFiret(1);
}

void AdDialogUI::OnBtnMoneyBuyBall() {
  Click();
  if (busy) return;
  const int64_t money = PDM::Money();
  // Checked before `busy` is set, so a player short of money can still choose the video.
  if (money < kMoneyPrice) {
    if (auto* tips = Zell::Platform::TipMgr::Ins())
      tips->Show("Not enough money");
    else
      Log::Info("Not enough money");
    return;
  }
  busy = true;
  PDM::Money(money - kMoneyPrice);
  // Sent after the new balance is stored, so listeners that read it see the reduced amount.
  Zorvy::Helper::Event::M_EventManager::Instance().DispatchEvent(
      Zorvy::Helper::Event::M_EventID::ChangeMoney);
  AddBuyBallAward();
}

void AdDialogUI::adBtn45ClickEvent() {
  Click();
  if (busy) return;
  busy = true;
  // False selects the ladder's buttons and spinner, and must match the value given to Spinner
  // below.
  StartLoadingSetting(false);
  adNoClickAdTimes = 0;
  SetBtnRectSize();
  spinner_ = StartRoutine(Spinner(false));
}

// `busy` stays set from the tap through the award; FinishClaim clears it when the dialog closes.
void AdDialogUI::SurperGiftAdComplete(const std::string&) {
  RemoveHandlers();
  AddBuyBallAward();
}

// The ladder buttons were freed before the video began, so only `busy` still blocks another try.
void AdDialogUI::SurperGiftAdError(const std::string&) {
  RemoveHandlers();
  busy = false;
}

// The shared end of the free, money and video claims. It adds one to the count, animates the bar
// for a second and then grants the balls. With an mCount of 3, going from 1 to 2 only moves the
// bar to two thirds, while going from 2 to 3 also raises the level.
void AdDialogUI::AddBuyBallAward() {
  busy = true;
  Lock(closeBtn45.get(), false);
  Lock(btnMoneyBuyBall.get(), false);
  PDM::CumulativeUse45BallAdTimes(PDM::CumulativeUse45BallAdTimes() + 1);
  const int slider = PDM::AdDialogeSlider() + 1;
  PDM::AdDialogeSlider(slider);
  if (PDM::FreeVideoFiret() != 0) {
    PDM::TixianBuffCount(PDM::TixianBuffCount() + 1);
    PDM::TixianAdCount(PDM::TixianAdCount() + 1);
  }
  const int level = std::clamp(PDM::AdDialogeLevel(), 1, 10);
  const LadderRow cur = ladder.Row(level);
  // Cleared before FinishClaim starts, or the value left by the previous claim would end its wait
  // at once.
  ballsGranted = false;
  platform::Ref<AdDialogUI> self(this);
  // The number comes from the row the claim was made on, so a claim that raises the level still
  // pays the old level's balls. The flag is set as the grant begins and does not wait for the
  // balls to arrive.
  auto grant = [self, num = cur.mNum] {
    AdDialogUI* d = self.get();
    if (!d) return;
    d->ballsGranted = true;
    d->GrantBalls(num, "prop", {});
  };
  platform::Image* fill = slider_img.get();
  if (slider < cur.mCount) {
    const float to = level >= 10 ? 1.0f : static_cast<float>(slider) / cur.mCount;
    if (fill)
      platform::DOFillAmount(fill, to, 1.0f).OnComplete(grant);
    else
      platform::Timer::Register(1.0f, grant, this);
  } else {
    // The level stops at 10: a full count there starts the bar again without a further rise.
    const int newLevel = std::min(level + 1, 10);
    PDM::AdDialogeLevel(newLevel);
    const LadderRow now = ladder.Row(newLevel);
    Write(slider_txt.get(), SliderText(newLevel, slider, now.mCount));
    Write(level_txt.get(), LevelText(newLevel));
    auto levelUp = [self, grant] {
      AdDialogUI* d = self.get();
      if (!d) return;
      if (platform::GameObject* sp = d->slider_sp.get()) {
        // Switched off first, so that the object is activated anew even if the last level-up left
        // it on.
        sp->SetActive(false);
        sp->SetActive(true);
      }
      // The count is reset before grant() sets the flag, so FinishClaim redraws the text from the
      // new level and a count of 0.
      PDM::AdDialogeSlider(0);
      if (platform::Image* f = d->slider_img.get()) f->setFillAmount(0);
      grant();
    };
    // The bar is measured against the new row: 3 claims with a new mCount of 5 stop at 0.6. If the
    // new row needs fewer than 3, the target is held at 1.
    const float to = newLevel >= 10 ? 1.0f : static_cast<float>(slider) / std::max(1, now.mCount);
    if (fill)
      platform::DOFillAmount(fill, std::min(to, 1.0f), 1.0f).OnComplete(levelUp);
    else
      platform::Timer::Register(1.0f, levelUp, this);
  }
  PDM::AddFreeBallsTimes(PDM::AddFreeBallsTimes() + 1);
  // The video button stays hidden until FinishClaim shows it again.
  if (adBtn45) adBtn45->gameObject().SetActive(false);
  claim_ = StartRoutine(FinishClaim());
}

// Waits for the grant, then redraws the ladder texts after 0.2 s and closes after 2 s. With the
// one-second bar, a claim takes about 3 s from award to close.
platform::Routine AdDialogUI::FinishClaim() {
  co_await platform::WaitUntil{[this] { return ballsGranted; }};
  platform::Ref<AdDialogUI> self(this);
  platform::Timer::Register(
      0.2f,
      [self] {
        AdDialogUI* d = self.get();
        if (!d) return;
        // Read again from the stored values, because a level-up has changed both since the claim
        // began.
        const int level = std::clamp(PDM::AdDialogeLevel(), 1, 10);
        const LadderRow cur = d->ladder.Row(level);
        const LadderRow next = d->ladder.Row(std::min(level + 1, 10));
        if (d->next_txt) {
          Show(&d->next_txt->gameObject(), level < 10);
          d->next_txt->setText("<color=#00D600>" + std::to_string(cur.mNum) + " to</color> <color=#ffde00>" +
                               std::to_string(next.mNum) + "</color>");
        }
        Write(d->slider_txt.get(), std::to_string(PDM::AdDialogeSlider()) + "/" + std::to_string(cur.mCount));
        Write(d->num_txt.get(), "+" + std::to_string(cur.mNum));
      },
      this, true);
  platform::Timer::Register(
      2.0f,
      [self] {
        AdDialogUI* d = self.get();
        if (!d) return;
        if (d->adBtn45) d->adBtn45->gameObject().SetActive(true);
        Lock(d->closeBtn45.get(), true);
        Lock(d->btnMoneyBuyBall.get(), true);
        // Released only now, so taps made during the animation start no second claim.
        d->busy = false;
        d->CloseWithFade(true);
      },
      this, true);
}

// --- not called ---

void AdDialogUI::LockAllBtn() {
  Lock(btn_close.get(), false);
  Lock(btn_get.get(), false);
}

// Repeats a half turn without end, so EndBallLoadingSetting has to kill the tween.
void AdDialogUI::StartBallLoadingSetting() {
  Lock(btn_close.get(), false);
  if (platform::GameObject* s = buyBallLoadingImage.get()) {
    s->SetActive(true);
    platform::DOLocalRotate(s->transform(), -180, 0.5f, platform::RotateMode::FastBeyond360).SetLoops(-1);
  }
}

void AdDialogUI::EndBallLoadingSetting() {
  if (platform::GameObject* s = buyBallLoadingImage.get()) {
    platform::Tweens::Kill(s->transform());
    s->SetActive(false);
  }
  Lock(btn_close.get(), true);
}

// During the first three login days the first three values, 0 to 2, always give true. Otherwise
// only even counts do: on day 2 a count of 1 gives true and 3 gives false, and on day 5 a count of
// 1 gives false and 2 gives true.
bool AdDialogUI::IsShowBuyBallIntertitial() const {
  const int folds = PDM::TodayBuyBallUIFoldTimes();
  if (PDM::LoginDays() <= 3 && folds < 3) return true;
  return folds % 2 == 0;
}

}  // namespace Plonq
