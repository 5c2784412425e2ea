/*
 * Runs the shared parts of the game screen. Awake finds the counter texts, subscribes to the
 * currency events and fills the counters; Start wires the two counter buttons and starts a routine
 * that waits for the reward-card service before showing the redeem button. Panels open and close
 * through one pair of animations, and the ad dialogs must first pass a common gate. Support pages
 * are loaded on demand, with a flag for each that stops a second load. Work that finishes later
 * holds a reference to the hub and checks it, since the hub may be gone by then.
 */
#include "shell/UIManager.h"

#include <algorithm>
#include <functional>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdDialogUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "ad_offers/BtnAdController.h"
#include "ad_offers/FlyGiftBox.h"
#include "ad_offers/SureToWinUI.h"
#include "ad_offers/UIAdDaoju.h"
#include "board/AUDIOTYPE.h"
#include "board/BigMoneyMgr.h"
#include "board/EffAddNum.h"
#include "board/GameManager.h"
#include "board/HitValueTip.h"
#include "board/M_AudioManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleType.h"
#include "board/PoolManager.h"
#include "framework/core/Vanta.h"
#include "helpers/event/M_EventManager.h"
#include "helpers/math/SafeSum.h"
#include "helpers/zell/Pool.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/PowerBallUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/localization/Localization.h"
#include "platform/render/Camera.h"
#include "platform/resources/Asset.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/AppraiseManager.h"
#include "shell/ContactUsUI.h"
#include "shell/I18NManager.h"
#include "shell/LoadingUI.h"
#include "shell/LocMoney.h"
#include "shell/LocalizationRes.h"
#include "shell/M_SDK.h"
#include "shell/MoreUI.h"
#include "shell/PrivacyPolicyUI.h"
#include "shell/RewardListUI.h"
#include "shell/SettingsUI.h"
#include "shell/TermsOfServiceUI.h"
#include "shell/TipMgr.h"

namespace Plonq {
namespace {

using platform::Log;
using Quenbrook::Sdk::Gift::RewardGiftSDK;
using Zorvy::Helper::Event::M_EventManager;

constexpr float kPanelSeconds = 0.3f;
constexpr float kPanelScale = 1.03f;
// The coin hint shows the distance to this balance: with 1,000 coins it asks for 4,999,000 more.
constexpr int64_t kCoinHintGoal = 5000000;

// A missing panel counts as closed, so callers need no null check of their own.
template <class T>
bool ActiveSelf(const platform::Ref<T>& panel) {
  T* p = panel.get();
  return p && p->gameObject().activeSelf();
}

// Gives null when the parent, the child or its text component is missing, so a renamed scene
// object leaves a counter unwritten instead of stopping the start-up.
platform::Text* TextAt(platform::Transform* parent, std::string_view path) {
  if (!parent) return nullptr;
  platform::Transform* child = parent->Find(path);
  return child ? child->gameObject().GetComponent<platform::Text>() : nullptr;
}

// Touches the first match alone and leaves a text without the placeholder as it is, so a
// translation that lacks it is still shown.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

void PlayButtonClick() {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::ButtonClick);
}

}  // namespace

std::string FormatN0(int64_t value) {
  // Written backwards into a buffer and made a string once: the coin counter is set on every credit.
  const bool negative = value < 0;
  // The sign is removed in unsigned arithmetic because the magnitude of the lowest int64_t,
  // 9223372036854775808, does not fit the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char buf[32];  // 20 digits, 6 separators and a sign at most
  char* end = buf + sizeof buf;
  char* p = end;
  int digits = 0;
  // The body runs once before the test, so zero gives "0" and not an empty text.
  do {
    // A comma goes in before every third digit but never before the first one written. For 4999000
    // the buffer fills from the right with 000, a comma, 999, a comma and 4, which reads
    // 4,999,000.
    if (digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  return std::string(p, end);
}

// --- lifecycle ---

void UIManager::Awake() {
  if (LoadingUI* loading = loadingUI.get())
    loading->gameObject().SetActive(true);
  else
    Log::Error("UIManager: no loading screen in the scene");
  ins = this;

  // The counter's text and hint bubble are looked up by child name, and the button itself becomes
  // the parent for coin pop-ups. The names here must match the scene.
  if (platform::Button* coin = btnCoin.get()) {
    platform::Transform& t = coin->transform();
    txtCoin = TextAt(&t, "txtCoin");
    coinTip = t.Find("Tip");
    coinTipText = TextAt(coinTip, "Text");
    coinsNumTextParent = &t;
  }
  if (platform::Button* money = btnMoney.get()) {
    platform::Transform& t = money->transform();
    txtMoney = TextAt(&t, "txtMoney");
    moneyNumTextParent = &t;
  }
  moneyTipText = TextAt(moneyTip, "Text");

  auto& bus = M_EventManager::Instance();
  bus.AddEventListener(M_EventID::ChangeCoin, M_EventManager::OnEventHandler(this, &UIManager::UpdateCoin));
  bus.AddEventListener(M_EventID::ChangeMoney, M_EventManager::OnEventHandler(this, &UIManager::UpdateMoney));
  // The hook looks up ins at each call and holds no pointer to this hub, so it does nothing once
  // OnDestroy has cleared ins.
  PlayerStateHooks::Current().scrapingTips = [](int value) {
    if (ins) ins->ScrapingTips(value);
  };

  // The language is chosen before the counters are written, so money never shows in the area
  // that stands before the first choice.
  LocalizationRes::Init();
  I18NManager::InitLanguage();

  RefreshCoin();
  // The money counter is written again once the player state has settled after start-up.
  platform::Ref<UIManager> self(this);
  // The callback runs half a second later, when the hub may already be destroyed, so it holds a
  // Ref and tests it.
  Corlane::Vanta::Delay(this, 0.5f, [self] {
    if (self) self->RefreshMoney();
  });
  RefreshMoney();
}

void UIManager::Start() {
  // Kept for ShowHitValueTips, which needs it to turn board positions into screen positions.
  mainCamera = platform::Camera::main();
  if (Zell::Platform::TipMgr* tips = tipMgr.get())
    tips->Create(true);
  else
    Log::Error("UIManager: no toast manager in the scene");

  if (platform::Button* coin = btnCoin.get())
    coin->onClick.AddListener([this] { OnCounterTap("coin", "btnCoin"); });
  if (platform::Button* money = btnMoney.get())
    money->onClick.AddListener([this] { OnCounterTap("money", "btnMoney"); });

  StartRoutine(GateWait());
  Appraise::AppraiseManager::Instance().Init();
}

void UIManager::OnDestroy() {
  if (ins != this) return;
  auto& bus = M_EventManager::Instance();
  // The handlers are built again from the same object and methods as in Awake. The two lists must
  // stay in step, or a listener would go on pointing at a destroyed hub.
  bus.RemoveEventListener(M_EventID::ChangeCoin,
                          M_EventManager::OnEventHandler(this, &UIManager::UpdateCoin));
  bus.RemoveEventListener(M_EventID::ChangeMoney,
                          M_EventManager::OnEventHandler(this, &UIManager::UpdateMoney));
  PlayerStateHooks::Current().scrapingTips = nullptr;
  ins = nullptr;
}

// Both counters lead to the cash-out page. buttonId goes to the analytics event alone, while from
// travels on through ShowTixian to the game manager.
void UIManager::OnCounterTap(const char* buttonId, const char* from) {
  M_SDK::TaEventLog("btnClick", {{"button_id", buttonId}, {"button_scene", "plinkoScene"}});
  PlayButtonClick();
  ShowTixian(from);
}

platform::Routine UIManager::GateWait() {
  // The redeem button is hidden before the wait and comes back only after it, so it can't be
  // tapped while the service is closed.
  MainGameUI* board = mainGameUI.get();
  if (board && board->btnRedeem) board->btnRedeem->gameObject().SetActive(false);

  // Without the reward-card service the gate stays closed for the run. The wait is a named local:
  // GCC 12 destroys a temporary awaiter that holds captured state twice when the frame goes.
  platform::Ref<RewardGiftSDK> sdk(RewardGiftSDK::Ins());
  platform::WaitUntil gateOpen{[sdk] { return sdk && !sdk->IsRewardClosed(); }};
  co_await gateOpen;

  // Fetched again because the wait can span many frames, and the board found before it may be
  // gone.
  board = mainGameUI.get();
  if (board && board->btnRedeem) board->btnRedeem->gameObject().SetActive(true);
  if (PlayerDataManager::IsFlyBoxGiftOpen()) {
    if (FlyGiftBox* box = flyGiftBox.get()) box->Fly();
  }
  if (NewTiXianManager::ins)
    NewTiXianManager::ins->DealyLoadUI();
  else
    Log::Error("UIManager: no cash-out manager to ready the cash-out page");
}

// --- panel animation ---

void UIManager::AniOpenOtherUI(platform::CanvasGroup* cg) {
  // The caller gets no sign of this refusal; the panel simply stays as it was.
  if (ActiveSelf(adJiliAwardUI)) return;
  if (!cg) {
    Log::Error("AniOpenOtherUI: no panel");
    return;
  }
  platform::GameObject& go = cg->gameObject();
  platform::Transform& t = cg->transform();
  // Switched off here and on again below, so a panel that is already open is activated afresh.
  // Scale is set in between, before the panel can be seen.
  go.SetActive(false);
  // Undoes what AniCloseOtherUI did; without it a reopened panel would not react to taps.
  cg->interactable = true;
  platform::Tweens::Kill(t);
  t.setLocalScale({kPanelScale, kPanelScale, kPanelScale});
  platform::DOScale(t, 1.0f, kPanelSeconds);
  go.SetActive(true);
  // Stops a closing fade that may still be running. Left alive, its completion step would switch
  // off the panel that has just been opened.
  platform::Tweens::Kill(cg);
  cg->setAlpha(0);
  platform::DOFade(cg, 1, kPanelSeconds);
}

void UIManager::AniCloseOtherUI(platform::CanvasGroup* cg, bool isChangseScale) {
  if (!cg) {
    Log::Error("AniCloseOtherUI: no panel");
    return;
  }
  // Input goes off at the start of the fade, so a panel on its way out takes no more taps.
  cg->interactable = false;
  platform::Transform& t = cg->transform();
  platform::Tweens::Kill(t);
  // Without the scale option the panel keeps whatever size it had when its opening tween was
  // killed; the next opening starts from 1.03 again anyway.
  if (isChangseScale) platform::DOScale(t, kPanelScale, kPanelSeconds);
  platform::Tweens::Kill(cg);
  // The panel may be destroyed before the fade ends, so the completion step holds a Ref and tests
  // it.
  platform::Ref<platform::CanvasGroup> panel(cg);
  platform::DOFade(cg, 0, kPanelSeconds).OnComplete([panel] {
    if (panel) panel->gameObject().SetActive(false);
  });
}

// --- reward-dialog gate ---

bool UIManager::RewardDialogGateRefuses() const {
  // CloseAdMoneyUI lowers this flag. As long as it stays up, the ad, money and coin dialogs are
  // all refused.
  if (BigMoneyMgr::inBigMoneyUI) return true;
  if (ActiveSelf(adDialogUI) || ActiveSelf(adCoinUI) || ActiveSelf(adJiliAwardUI) || ActiveSelf(adMoneyUI))
    return true;
  // Without the board there is no board view to offer a reward on.
  return !GameManager::ins || GameManager::ins->currentGameViewType != GameViewType::MainGame;
}

// Opens the ad dialog for one type of offer. The gate, the dialog and the offer are all checked
// before the first write, so a refused request leaves the dialog's current offer and fromScene as
// they were.
void UIManager::ShowAdDialogUI(BtnAdType btnAdType, const std::string& from, bool isSuperGift,
                               bool isPresentBall) {
  if (RewardDialogGateRefuses()) return;
  AdDialogUI* dialog = adDialogUI.get();
  if (!dialog) {
    Log::Error("ShowAdDialogUI: no ad dialog in the scene");
    return;
  }
  std::shared_ptr<AdButton> offer =
      BtnAdController::ins ? BtnAdController::ins->GetAdButtonByType(btnAdType) : nullptr;
  if (!offer) {
    // The dialog would show and pay an offer it has no record of.
    Log::Error("ShowAdDialogUI: no " + BtnAdTypeName(btnAdType) + " offer; the request is refused");
    return;
  }
  dialog->currentAdButton = offer;
  if (btnAdType == BtnAdType::AddBall) {
    // An empty from keeps the previous fromScene. "freeBall_click_scene" is recorded as
    // screenAddBall and any other source as btnAddBall.
    if (!from.empty()) fromScene = from == "freeBall_click_scene" ? "screenAddBall" : "btnAddBall";
    // The offer is shared, not copied, so the quantity written here is seen by everyone who holds
    // the same offer. It is set on each request because an earlier super gift may have left 45 in
    // it.
    offer->addQty = isSuperGift ? 45 : 30;
    dialog->isBuy30BallClosePresentBall = isSuperGift ? false : isPresentBall;
  } else {
    fromScene = BtnAdTypeName(btnAdType);
    // The same dialog serves all offers, so a true left by an earlier AddBall request has to be
    // cleared.
    dialog->isBuy30BallClosePresentBall = false;
  }
  dialog->freeballsFrom = from;
  AniOpenOtherUI(dialog->Cg());
}

void UIManager::ShowAdMoneyUI(int num, const std::string& from) {
  if (RewardDialogGateRefuses()) return;
  AdMoneyUI* dialog = adMoneyUI.get();
  if (!dialog) {
    Log::Error("ShowAdMoneyUI: no money dialog in the scene");
    return;
  }
  // Written before the panel is activated, so the dialog never opens with the amount of the
  // previous request.
  dialog->addNum = num;
  AniOpenOtherUI(dialog->Cg());
  M_SDK::TaEventLog("AdUI", {{"type", "adMoney"}, {"from", from}});
}

void UIManager::ShowAdCoinUI(int num, const std::string& from) {
  if (RewardDialogGateRefuses()) return;
  AdCoinUI* dialog = adCoinUI.get();
  if (!dialog) {
    Log::Error("ShowAdCoinUI: no coin dialog in the scene");
    return;
  }
  dialog->addNum = num;
  AniOpenOtherUI(dialog->Cg());
  M_SDK::TaEventLog("AdUI", {{"type", "adCoin"}, {"from", from}});
}

// The gate is not asked here. Of the reward dialogs only adJiliAwardUI holds this one back,
// through the test in AniOpenOtherUI.
void UIManager::ShowSureToWinUI() {
  SureToWinUI* dialog = sureToWinUI.get();
  if (!dialog) return;
  dialog->BtnEffect();
  AniOpenOtherUI(dialog->Cg());
}

void UIManager::CloseAllDialogUI() {
  // The coin and money dialogs are not closed here: CloseAdMoneyUI does that, together with the
  // flag that belongs to them. adJiliAwardUI is in neither list.
  if (auto* p = adDialogUI.get()) p->Close();
  if (auto* p = moreUI.get()) p->Close();
  if (auto* p = contactUsUI.get()) p->Close();
  if (auto* p = settingsUI.get()) p->Close();
  if (auto* p = rewardListUI.get()) p->Close();
  if (auto* p = termsOfServiceUI.get()) p->Close();
  if (auto* p = privacyPolicyUI.get()) p->Close();
  if (auto* p = powerBallUI.get()) p->Close();
  if (auto* p = sureToWinUI.get()) p->Close();
}

void UIManager::CloseAdMoneyUI() {
  if (auto* p = adCoinUI.get()) p->Close();
  if (auto* p = adMoneyUI.get()) p->Close();
  // Lowered even if neither dialog exists, since a flag left up would make the gate refuse every
  // later request.
  BigMoneyMgr::inBigMoneyUI = false;
}

// Gives true when no second page is active. An empty list gives true as well, and a reference
// whose page is gone counts as closed.
bool UIManager::GetAllUISecondPageClose() const {
  return std::none_of(
      UISecondPage.begin(), UISecondPage.end(),
      [](const platform::Ref<platform::GameObject>& page) { return page && page->activeSelf(); });
}

// --- support pages ---

template <class Page>
void UIManager::ShowPage(const char* address, bool UIManager::*inFlight,
                         platform::Ref<Page> UIManager::*field) {
  // A page that is already loaded only plays the opening animation. The pointers to members let
  // the five support pages share this code while each keeps its own flag and its own reference.
  if (Page* page = (this->*field).get()) {
    AniOpenOtherUI(page->Cg());
    return;
  }
  if (this->*inFlight) return;  // a second tap during the load is dropped, not queued
  this->*inFlight = true;
  // The callback can run after this call has returned, so it takes the hub as a Ref and the
  // address as a string of its own.
  platform::Ref<UIManager> self(this);
  std::string where = address;
  Corlane::Vanta::LoadAsync(where, [self, where, inFlight, field](Corlane::Vanta::AssetPtr asset) {
    UIManager* hub = self.get();
    if (!hub) return;
    // Cleared on failure too, so a page whose load failed can be asked for again.
    hub->*inFlight = false;
    if (!asset) {
      Log::Error("UIManager: the page " + where + " could not be loaded");
      return;
    }
    platform::GameObject* go = asset->Instantiate(hub->gameObject().scene(), &hub->transform());
    Page* page = go ? go->GetComponent<Page>() : nullptr;
    if (!page) {
      Log::Error("UIManager: the page " + where + " carries no page component");
      // Without this the useless object would stay under the hub with no reference to it, and each
      // new request would add another.
      if (go) hub->gameObject().scene().Destroy(go);
      return;
    }
    // From here on requests for this page take the short path at the top. On the failures above
    // the field stays empty, so the next request loads again.
    hub->*field = page;
  });
}

// The flag and the reference passed here must belong to the same page; mixed up, one page's load
// would block another's.
void UIManager::ShowMoreUI() { ShowPage("Support/MoreUI", &UIManager::inMoreUI, &UIManager::moreUI); }

void UIManager::ShowSettingsUI() {
  ShowPage("Support/SettingsUI", &UIManager::inLoadingSettingsUI, &UIManager::settingsUI);
}

void UIManager::ShowTermsOfServiceUI() {
  ShowPage("Support/TermsOfServiceUI", &UIManager::inLoadServiceUI, &UIManager::termsOfServiceUI);
}

void UIManager::ShowPrivacyPolicyUI() {
  ShowPage("Support/PrivacyPolicyUI", &UIManager::inLoadingPrivacyPolicyUI, &UIManager::privacyPolicyUI);
}

void UIManager::ShowContactUsUI() {
  ShowPage("Support/ContactUsUI", &UIManager::inContactUsUI, &UIManager::contactUsUI);
}

// --- counters ---

void UIManager::UpdateCoin(Zorvy::Helper::Event::M_Event&) { RefreshCoin(); }

// The event is only a signal. The amount is read from the player state each time, so the counter
// can't drift from it, whatever the event carries.
void UIManager::UpdateMoney(Zorvy::Helper::Event::M_Event&) { RefreshMoney(); }

void UIManager::RefreshCoin() {
  if (platform::Text* text = txtCoin.get()) text->setText(FormatN0(PlayerDataManager::Coin()));
}

void UIManager::RefreshMoney() {
  if (platform::Text* text = txtMoney.get()) text->setText(LocMoney::MoneyFormat(PlayerDataManager::Money()));
}

// --- pop-up texts ---

void UIManager::ShowAddValueNumText(const std::string& value, platform::Transform* parent,
                                    platform::Color color, platform::Vec3 scale) {
  Zell::Pool* pool = poolAddNumTip.get();
  if (!pool) {
    Log::Error("ShowAddValueNumText: no pool of value texts");
    return;
  }
  Zell::Node* node = pool->Create();
  auto* text = dynamic_cast<Zell::Application::Element::EffAddNum*>(node);
  if (!text) {
    Log::Error("ShowAddValueNumText: the pool gives no value text");
    // The node was taken from the pool for this call alone, so it has to be given up here before
    // leaving.
    if (node) node->Destroy(true);
    return;
  }
  text->transform().setLocalScale(scale);
  text->transform().SetParent(parent, false);
  text->SetColor(color);
  // The plus sign is added here, so callers pass the bare amount.
  text->ShowText("+" + value);
}

void UIManager::ShowHitValueTips(const std::string& txt, ObstacleType type, platform::Vec3 pos) {
  PoolManager* pools = PoolManager::ins;
  if (!pools) return;
  Zell::Application::Element::HitValueTip* tip = pools->CreateHitValueTip(hitValueTipsParent);
  if (!tip) return;
  // Money shows in green and coins in yellow; for other obstacles the tip keeps the colour it came
  // with.
  if (type == ObstacleType::money)
    tip->SetColor({0, 1, 0, 1});
  else if (type == ObstacleType::coin)
    tip->SetColor({1, 0.92f, 0.016f, 1});
  // The hit position is in the world and the tip is placed on the screen, so the camera converts
  // it. The tip keeps its own z, and without a camera it stays where the pool put it.
  if (platform::Camera* cam = mainCamera.get()) {
    const platform::Vec2 screen = cam->WorldToScreenPoint({pos.x, pos.y});
    tip->transform().setPosition({screen.x, screen.y, tip->transform().position().z});
  }
  tip->ShowText(txt);
  pools->DestroyHitValueTip(tip, 1.0f);
}

// --- views and cash-out ---

void UIManager::ShowTixian(const std::string& from) {
  // Leaving the board without a redeem page to show would leave the player with no way back.
  if (!NewTiXianManager::ins) {
    Log::Error("ShowTixian: no cash-out manager");
    return;
  }
  // The game changes to its redeem view before the page appears. A missing board is logged, but
  // the page still opens.
  if (GameManager::ins)
    GameManager::ins->InRedeemUI(from, false);
  else
    Log::Error("ShowTixian: no board to leave");
  NewTiXianManager::ins->UITixianShow();
}

void UIManager::TixianUIClose() {
  // The lottery is the way back only if pGameViewType names it and its screen is still in the
  // scene; otherwise the player lands on the board.
  GameManager* game = GameManager::ins;
  if (!game) return;
  // Back to the board too when the lottery's screen has gone since.
  if (game->pGameViewType != GameViewType::BlColorBallGame ||
      !GameManager::ViewScreenInScene(GameViewType::BlColorBallGame))
    game->InMainGame();
  else
    game->InBlColorBallGame("tixianClose", false);
}

void UIManager::ShowBlColorBallGameUI(bool autoRun) {
  // Swaps the visible screens and no more: the game's current view type is not set here, nor in
  // ShowMainGameUI.
  if (MainGameUI* board = mainGameUI.get()) board->Hide();
  if (BlColorBallGameUI* lottery = blColorBallGameUI.get()) lottery->Show(autoRun);
}

void UIManager::ShowMainGameUI() {
  if (MainGameUI* board = mainGameUI.get()) board->Show();
  if (BlColorBallGameUI* lottery = blColorBallGameUI.get()) lottery->Hide();
}

// --- hints ---

void UIManager::ShowSmallCashOutTip() {
  // Plays two hint bubbles one after the other, first coins, then money. Each grows for 0.5 s,
  // stays for 3 s and shrinks for 0.5 s, so the pair takes 8 s. Both are required, because one
  // sequence drives both.
  if (!coinTip || !moneyTip) {
    Log::Error("ShowSmallCashOutTip: the hint bubbles are missing");
    return;
  }
  platform::Transform* coin = coinTip;
  platform::Transform* money = moneyTip;
  // Both start at 0.1, the size they shrink back to at the end, so a repeated hint grows in the
  // same way.
  coin->setLocalScale({0.1f, 0.1f, 0.1f});
  money->setLocalScale({0.1f, 0.1f, 0.1f});
  platform::Ref<UIManager> self(this);

  // The texts are read when their step runs, so they show the balance of that moment.
  auto seq = platform::Tweens::Sequence();
  seq.AppendCallback([self, coin] {
    if (!self) return;
    if (platform::Text* text = self->coinTipText.get()) {
      std::string hint = platform::Localization::GetTranslation("CollectMoreCoin");
      ReplaceFirst(hint, "{0}", FormatN0(kCoinHintGoal - PlayerDataManager::Coin()));
      text->setText(hint);
    }
    coin->gameObject().SetActive(true);
  });
  seq.Append(platform::DOScale(*coin, 1.0f, 0.5f));
  seq.AppendInterval(3);
  seq.Append(platform::DOScale(*coin, 0.1f, 0.5f));
  seq.AppendCallback([self, coin, money] {
    if (!self) return;
    coin->gameObject().SetActive(false);
    if (platform::Text* text = self->moneyTipText.get()) {
      const int64_t goal = NewTiXianManager::ins ? NewTiXianManager::ins->curTipTiXianCount : 0;
      // Clamped so that a balance past the goal asks for nothing more: a goal of 500 with 200 held
      // leaves 300, and with 700 held leaves 0. With no cash-out manager the goal is 0 and so is
      // the result.
      const int64_t left = std::max<int64_t>(0, goal - PlayerDataManager::Money());
      std::string hint = platform::Localization::GetTranslation("CollectMore");
      ReplaceFirst(hint, "{0}", LocMoney::MoneyFormatWithLogo(left));
      text->setText(hint);
    }
    money->gameObject().SetActive(true);
  });
  seq.Append(platform::DOScale(*money, 1.0f, 0.5f));
  seq.AppendInterval(3);
  seq.Append(platform::DOScale(*money, 0.1f, 0.5f));
  seq.AppendCallback([self, money] {
    if (self) money->gameObject().SetActive(false);
  });
  seq.SetTarget(this);

  // The call without an argument reads the count and the outer one stores it. It goes up as soon
  // as the hint is started, not when the hint has finished.
  PlayerDataManager::ShowSmallCashOutTip(
      Zorvy::Helper::SafeSum::Add(PlayerDataManager::ShowSmallCashOutTip(), 1));
}

void UIManager::ScrapingTips(int value) {
  // With 3 cards remaining today, a value of 2 keeps the red dot and the moving hand on, and a
  // value of 3 turns them off.
  const bool moreLeft = value < PlayerDataManager::TodayRemainingScrapingCardTimes();
  if (platform::GameObject* dot = scrapingRedTips.get()) dot->SetActive(moreLeft);
  if (platform::FrameAnimator* hand = handAnimator.get()) hand->setEnabled(moreLeft);
  platform::GameObject* hint = handScrapingCard.get();
  // The hand hint is only switched off here, never on, so a hint that is hidden stays hidden when
  // cards are left.
  if (hint && hint->activeSelf() && !moreLeft) hint->SetActive(false);
}

// --- rating ---

void UIManager::ShowAppraise() { Appraise::AppraiseManager::Instance().ShowAppraise(); }

void UIManager::ShowAppScore() { Log::Error("展示评分页面"); }

}  // namespace Plonq
