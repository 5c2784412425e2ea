/*
 * Runs the board's session: the one-second clocks, the free-ball refill, the grant for time away,
 * the switch between the board and its side views, and the crediting of coins, money and balls.
 * Start prepares the flight area and launches the routines. A large credit is held as an open debt
 * while icons fly; a carrying icon pays it on landing, or SettleFlights does at quit, and its open
 * flag keeps it from being paid twice. Balances live in PlayerDataManager, and coin, ball and
 * money changes raise an event for the displays. LeaveBoard folds the board away for a side view
 * and InMainGame unfolds it again.
 */
#include "board/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "ad_offers/FlyGiftBox.h"
#include "board/BallManager.h"
#include "board/BigMoneyEntity.h"
#include "board/BigMoneyMgr.h"
#include "board/BottomSlotsManager.h"
#include "board/EffManager.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "board/ObstacleType.h"
#include "board/PoolManager.h"
#include "common/Summary.h"
#include "helpers/assets/PlonqTools.h"
#include "helpers/event/M_EventManager.h"
#include "helpers/math/SafeSum.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpFetch.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/DebugLogPage.h"
#include "shell/EVENTLOG.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
using platform::Log;
using Zorvy::Helper::SafeSum;

GameManager* GameManager::ins = nullptr;

void GameManager::Awake() {
  ins = this;
  plonq::Summary::Set("coins", [] { return std::to_string(PlayerDataManager::Coin()); });
  plonq::Summary::Set("money", [] { return std::to_string(PlayerDataManager::Money()); });
  plonq::Summary::Set("balls", [] { return std::to_string(PlayerDataManager::Ball()); });
  // Looks at `ins` when called instead of capturing this, so a call made without a manager falls
  // back to the device's day.
  PlayerStateHooks::Current().serverDateTime = [] {
    return ins ? ins->GetServerDateTime() : DateTime::Now().DayText();
  };
}

void GameManager::Start() {
  EnsureFlightArea();
  FindPlayField();
  onLineTimeLoop = StartRoutine(CalOnLineTime());
  platform::Application::setTargetFrameRate(60);
  addOneBallLoop = StartRoutine(SyncAddOneBall());
  Log::Error("LimitMoney:" + std::to_string(PlayerDataManager::LimitMoney()));
  CheckOfflineReward();
  // The same timer InMainGame starts on each return to the board.
  StartZivuvurTimer();
}

// Builds what is missing and leaves the rest, so a repeated call adds no second mask or area.
// Without the hub nothing is built, and big credits then take the no-area branches, which pay at
// once.
void GameManager::EnsureFlightArea() {
  UIManager* hub = UIManager::ins;
  if (!hub) return;
  if (!ballFlyTarget) {
    MainGameUI* main = hub->mainGameUI.get();
    // Balls fly to the button's first child when it has one, else to the button itself.
    if (platform::Button* btn = main ? main->btnBall.get() : nullptr)
      ballFlyTarget = btn->transform().childCount() > 0 ? btn->transform().GetChild(0) : &btn->transform();
  }
  if (coinParitcle) return;
  platform::CanvasGroup* layer = hub->effectCg.get();
  platform::Transform* parent = layer ? &layer->transform() : &hub->transform();
  platform::Scene& scene = gameObject().scene();
  if (!effctFlyMask) {
    platform::GameObject* maskGo = scene.CreateObject("effctFlyMask", parent);
    maskGo->AddComponent<platform::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* mask = maskGo->AddComponent<platform::Image>();
    // The mask covers its whole parent, so it must not catch touches meant for the buttons beneath
    // it.
    mask->raycastTarget = false;
    mask->setColor({0, 0, 0, 0});
    maskGo->SetActive(false);
    effctFlyMask = mask;
  }
  platform::GameObject* area = scene.CreateObject("EffectCoinsRoot", parent);
  auto* rect = area->AddComponent<platform::RectTransform>();
  rect->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  coinParitcle = area->AddComponent<M_CoinParitcle>();
  // The pop-and-fly of the board's pooled icons lives on the same area.
  if (!EffManager::ins) area->AddComponent<EffManager>();
  coinParitcle->bigMoneyEntity = BigMoneyEntity::Build(scene, &area->transform());
}

void GameManager::OnDisable() {
  // A request stops with its host; let the next call start another.
  if (requesting_) getServerTimeOver = true;
  requesting_ = false;
}

void GameManager::OnDestroy() {
  // An instance that is no longer the current one must not clear the pointer and the hook of the
  // one that replaced it.
  if (ins != this) return;
  ins = nullptr;
  PlayerStateHooks::Current().serverDateTime = nullptr;
}

// Never waits for the network: it returns the last day the server gave, or the device's until
// there is one, and starts a request whose answer serves later calls. While a request runs,
// getServerTimeOver is false and no second one starts.
std::string GameManager::GetServerDateTime() {
  std::string local = DateTime::Now().DayText();
  if (DebugLogPage::ins && DebugLogPage::ins->isUseLocalTime) return local;
  if (getServerTimeOver) StartRoutine(SyncGetServerDateTime());
  return serverDateTime.empty() ? local : serverDateTime;
}

// Only a readable reply replaces serverDateTime, so a failed request keeps the last good day. Both
// flags are reset after success and failure alike, which lets the next GetServerDateTime call ask
// again.
platform::Routine GameManager::SyncGetServerDateTime() {
  getServerTimeOver = false;
  requesting_ = true;
  auto reply = std::make_shared<platform::HttpResponse>();
  co_await TimeRequest(reply);
  if (!reply->networkError && !reply->HttpError()) {
    std::string why;
    auto answer = ServerDateTime::FromJson(reply->body, &why);
    auto day =
        answer ? Quenbrook::Sdk::Gift::RewardGiftSDK::ConvertStringToDateTime(answer->time) : std::nullopt;
    if (day) {
      serverDateTime = day->DayText();
    } else {
      Log::Warning("board day: unusable reply to the time request (" + (answer ? "time out of range" : why) +
                   "); the day stays " + (serverDateTime.empty() ? "the device's" : serverDateTime));
    }
  } else if (!platform::Context::Get<platform::HttpClient>()) {
    Log::Error("board day: no HTTP client in the context");
  }
  requesting_ = false;
  getServerTimeOver = true;
}

// The reply is shared between the caller and the fetch, so the caller can read it once this
// routine has ended.
platform::Routine GameManager::TimeRequest(std::shared_ptr<platform::HttpResponse> reply) {
  platform::HttpRequest request;
  request.url = Quenbrook::Sdk::Gift::RewardGiftSDK::GetServerDateTimeUrl();
  co_await platform::HttpFetch(std::move(request), reply);
}

// --- the clock ---

platform::Routine GameManager::CalOnLineTime() {
  for (;;) {
    co_await platform::WaitForSeconds{1.0};
    // The three redeem clocks grow by one for each wait completed here, so they count seconds this
    // routine ran, not wall-clock time.
    PlayerDataManager::PowerBallRedeemTime(PlayerDataManager::PowerBallRedeemTime() + 1.0f);
    PlayerDataManager::DollarRedeemTime(PlayerDataManager::DollarRedeemTime() + 1.0f);
    PlayerDataManager::CoinRedeemTime(PlayerDataManager::CoinRedeemTime() + 1.0f);
    // The moment the game last ran, kept fresh while it runs in front, so a restart after a kill
    // grants the time away as one after a quit does. Not while a check is still to read the saved one.
    if (platform::Application::isFocused() && !isCheckingOffline) SavePauseTime();
  }
}

// Stores the countdown and sends it along as int_param1, so a display needs no access to the
// manager. The event goes out even when the value is unchanged, as happens each second while the
// balls are at the limit.
void GameManager::SyncAddOneBallCd(int32_t value) {
  syncAddOneBallCd_ = value;
  auto params = std::make_shared<Zorvy::Helper::Event::M_EventParams>();
  params->int_param1 = value;
  Zorvy::Helper::Event::M_EventManager::Instance().DispatchEvent(
      Zorvy::Helper::Event::M_EventID::ChangeAddBallCd, params);
}

namespace {
void ShowBallCountdown(bool shown) {
  MainGameUI* main = MainGameUI::ins;
  // Before the page has set its own `ins`, the hub's reference still finds it.
  if (!main && UIManager::ins) main = UIManager::ins->mainGameUI.get();
  if (platform::Text* cd = main ? main->ballCd.get() : nullptr) cd->gameObject().SetActive(shown);
}
}  // namespace

// Refills one ball per AddOneBallCd seconds while the player holds fewer than FreeAddBallMaxTimes.
// With a period of 3, the ticks give 2, 1 and 0; the third adds the ball and sets the countdown
// back to 3.
platform::Routine GameManager::SyncAddOneBall() {
  SyncAddOneBallCd(AddOneBallCd);
  for (;;) {
    co_await platform::WaitForSeconds{1.0};
    if (PlayerDataManager::Ball() >= FreeAddBallMaxTimes) {
      // At the limit the countdown is held full, so spending a ball starts a whole period instead
      // of finishing an old one.
      SyncAddOneBallCd(AddOneBallCd);
      ShowBallCountdown(false);
      continue;
    }
    ShowBallCountdown(true);
    SyncAddOneBallCd(syncAddOneBallCd_ - 1);
    if (syncAddOneBallCd_ <= 0) {
      AddBall(1, false, "autoAdd");
      SyncAddOneBallCd(AddOneBallCd);
    }
  }
}

platform::Routine GameManager::ZivUvurTimer() {
  for (;;) {
    co_await platform::WaitForSeconds{1.0};
    PlayerDataManager::CumulativeZivuvurDuration(
        SafeSum::Add(PlayerDataManager::CumulativeZivuvurDuration(), 1));
  }
}

platform::Routine GameManager::PowerBallTimer() {
  for (;;) {
    co_await platform::WaitForSeconds{1.0};
    PlayerDataManager::CumulativePowerballDuration(
        SafeSum::Add(PlayerDataManager::CumulativePowerballDuration(), 1));
  }
}

void GameManager::StartZivuvurTimer() {
  // Closing the others first keeps the play-time counters exclusive: a second is booked to one of
  // them, not to two.
  CloseAllTimer();
  zivUvurTimer = StartRoutine(ZivUvurTimer());
}

void GameManager::StartPowerballTimer() {
  CloseAllTimer();
  powerBallTimer = StartRoutine(PowerBallTimer());
}

void GameManager::CloseAllTimer() {
  CloseZivuvurTimer();
  ClosePowerballTimer();
  CloseScratchCardTimer();
}

void GameManager::CloseZivuvurTimer() {
  if (zivUvurTimer) StopRoutine(zivUvurTimer);
  // The emptied handle makes another close do nothing, so CloseAllTimer can be called whatever is
  // running.
  zivUvurTimer = {};
}

void GameManager::ClosePowerballTimer() {
  if (powerBallTimer) StopRoutine(powerBallTimer);
  powerBallTimer = {};
}

void GameManager::CloseScratchCardTimer() {
  if (scratchCardTimer) StopRoutine(scratchCardTimer);
  scratchCardTimer = {};
}

// --- focus, quit and offline balls ---

void GameManager::SavePauseTime() { PlayerDataManager::PauseTime(DateTime::Now().ToString()); }

void GameManager::OnApplicationFocus(bool focused) {
  if (focused) {
    CheckOfflineReward();
    return;
  }
  Log::Error("切换到后台");
  SavePauseTime();
}

void GameManager::OnApplicationQuit() {
  Log::Error("杀进程");
  SavePauseTime();
  // Awards still in the air are the player's: a quit must not lose them.
  SettleFlights();
}

void GameManager::CheckOfflineReward() {
  // An empty saved time means there is no absence to settle: the check clears it when done, and
  // OnApplicationFocus or the one-second clock writes the next.
  if (isCheckingOffline || PlayerDataManager::PauseTime().empty()) return;
  StartRoutine(SyncCheckOfflineReward());
}

// Grants balls for the minutes since the saved pause time. isCheckingOffline stays up across the
// wait below, which blocks a second check and stops CalOnLineTime from overwriting the saved time
// before it is read.
platform::Routine GameManager::SyncCheckOfflineReward() {
  if (isCheckingOffline) co_return;
  isCheckingOffline = true;
  ++offlineChecksStarted_;
  Log::Error("切换到前台或刚打开游戏");
  // Start can run before the SDK object exists, and the event log further down needs it.
  platform::WaitUntil ready{[] { return GameManager::ins != nullptr && M_SDK::ins != nullptr; }};
  co_await ready;

  const std::string saved = PlayerDataManager::PauseTime();
  if (std::optional<DateTime> pausedAt = DateTime::Parse(saved)) {
    // Truncated toward zero: a clock set back gives a negative count and no grant.
    const int64_t minutes = DateTime::Now().SecondsSince(*pausedAt) / 60;
    Log::Error("离线分钟数" + std::to_string(minutes));
    const int32_t balls = PlayerDataManager::Ball();
    if (minutes >= 1 && balls < FreeAddBallMaxTimes) {
      // One ball per full 8 minutes, up to the free limit. After 50 minutes with 4 balls missing,
      // 50 / 8 gives 6 and the player gets 4; after 5 minutes `due` is 0, yet the event is still
      // logged.
      const int64_t due = std::min<int64_t>(minutes / 8, FreeAddBallMaxTimes - balls);
      AddBall(static_cast<int32_t>(due), false, "offLine");
      M_SDK::EventLog(EVENTLOG::OfflineBalls, "minute", std::to_string(minutes));
    }
  } else {
    // An unreadable value must not keep the check from ever running again.
    Log::Warning("offline balls: the saved pause time \"" + saved + "\" cannot be read; nothing is granted");
  }
  // Clearing the mark keeps the same absence from being granted again at the next focus.
  PlayerDataManager::PauseTime(std::string());
  isCheckingOffline = false;
}

// Uses the same request as the board day but leaves serverDateTime alone: a readable answer's time
// goes to `callback` as it came, while a network error, an HTTP error or an unreadable body gives
// false and 0.
platform::Routine GameManager::UseServiceTime(std::function<void(bool ok, int64_t time)> callback) {
  auto reply = std::make_shared<platform::HttpResponse>();
  co_await TimeRequest(reply);
  if (reply->networkError || reply->HttpError()) {
    if (!platform::Context::Get<platform::HttpClient>())
      Log::Error("board time: no HTTP client in the context");
    if (callback) callback(false, 0);
    co_return;
  }
  if (reply->status != 200) co_return;
  std::string why;
  auto answer = ServerDateTime::FromJson(reply->body, &why);
  if (!answer) {
    Log::Warning("board time: unreadable answer of the time address (" + why + ")");
    if (callback) callback(false, 0);
    co_return;
  }
  if (callback) callback(true, answer->time);
}

// --- the view switch ---

GameManager::ViewParts& GameManager::viewParts() {
  // Built on first use and shared by all callers, with no need for a manager instance. The parts
  // are optional hooks, so each is tested before it is called.
  static ViewParts parts;
  return parts;
}

namespace {
void SetEffectLayerAlpha(float alpha) {
  if (UIManager* hub = UIManager::ins)
    if (platform::CanvasGroup* layer = hub->effectCg.get()) layer->setAlpha(alpha);
}

void PlayMusic(AUDIOTYPE type) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(type);
}

platform::Transform* ChildOf(platform::GameObject* go, const char* name) {
  return go ? go->transform().Find(name) : nullptr;
}

void ScaleTo(platform::Transform& t, platform::Vec3 scale, float seconds) {
  // A quick leave and return would otherwise have two tweens pulling the same transform to
  // different sizes.
  platform::Tweens::Kill(t);
  platform::DOScale(t, scale, seconds);
}

void ScaleTo(platform::Transform& t, float scale, float seconds) {
  ScaleTo(t, {scale, scale, scale}, seconds);
}

// The slot machine's all-to-money effect, when its owner is there.
void ScaleAllToMoneyFx(float scale) {
  const auto& part = GameManager::viewParts().allToMoneyFx;
  if (platform::GameObject* fx = part ? part() : nullptr) ScaleTo(fx->transform(), scale, 0.3f);
}

// Every ball (the children of the ball pool): frozen and hidden, or back in play.
void SetBallsInPlay(bool inPlay) {
  BallManager* balls = BallManager::ins;
  if (!balls) return;
  for (platform::Transform* child : balls->transform().children()) {
    platform::GameObject& go = child->gameObject();
    // A kinematic body is not pulled by gravity, and with its collider off nothing can hit the
    // ball while it is shrunk to zero.
    if (auto* body = go.GetComponent<platform::Rigidbody2D>())
      body->setBodyType(inPlay ? platform::RigidbodyType2D::Dynamic : platform::RigidbodyType2D::Kinematic);
    if (auto* shape = go.GetComponent<platform::Collider2D>()) shape->setEnabled(inPlay);
    ScaleTo(*child, inPlay ? 1.0f : 0.0f, 0.3f);
  }
}

void MoveHoleRow(float localY) {
  if (BottomSlotsManager* row = BottomSlotsManager::ins) {
    platform::Tweens::Kill(row->transform());
    platform::DOLocalMoveY(row->transform(), localY, 0.5f);
  }
}

void SetAnalyticsBalances(bool withWood) {
  nlohmann::json props{{"curCoin", PlayerDataManager::Coin()}, {"curMoney", PlayerDataManager::Money()}};
  if (withWood) props["curWood"] = PlayerDataManager::GoldWood();
  M_SDK::TaSetUserProperties(props);
}
}  // namespace

void GameManager::FindPlayField() {
  // Tried again by each view switch while nothing is held, so the field may appear after Start.
  if (!Qiu) Qiu = gameObject().scene().FindIncludingInactive("Qiu");
}

void GameManager::setIsJiLi(bool value) {
  isJili = value;
  // Lowering the flag does no more than store it; raising it also sends the gift box out, provided
  // its feature is open.
  if (!value || !PlayerDataManager::IsFlyBoxGiftOpen()) return;
  if (FlyGiftBox* box = UIManager::ins ? UIManager::ins->flyGiftBox.get() : nullptr) box->Fly(10);
}

// The shared way from the board to a side view. It does not check that the view has a screen, so
// callers ask MayEnter first; otherwise the board would be folded away with nothing in its place.
// `autoRun` matters to the lottery alone.
void GameManager::LeaveBoard(GameViewType view, bool keepsPrevious, bool autoRun) {
  // The lottery sets the flag itself, before its own counters.
  if (view != GameViewType::BlColorBallGame) setIsJiLi(true);
  // Has to come before currentGameViewType is overwritten below. The lottery passes false, so the
  // view noted earlier stays.
  if (keepsPrevious) pGameViewType = currentGameViewType;
  if (viewParts().cancelSlotMachine) viewParts().cancelSlotMachine();
  currentGameViewType = view;
  ScaleAllToMoneyFx(0);
  const bool lottery = view == GameViewType::BlColorBallGame;
  const bool capsules = view == GameViewType::NiuDan;
  if (lottery || capsules) PlayMusic(AUDIOTYPE::BlColorBallBGM);
  if (lottery) {
    if (viewParts().showLotteryView)
      viewParts().showLotteryView(autoRun);
    else if (UIManager::ins)
      UIManager::ins->ShowBlColorBallGameUI(autoRun);
  }
  if (viewParts().hideMainView) viewParts().hideMainView();
  if (capsules)
    if (MainGameUI* main = UIManager::ins ? UIManager::ins->mainGameUI.get() : nullptr) main->Hide();

  FindPlayField();
  if (platform::GameObject* field = Qiu.get()) {
    platform::Tweens::Kill(field->transform());
    if (platform::Transform* base = ChildOf(field, "DiZuo")) base->gameObject().SetActive(true);
    platform::DOScale(field->transform(), 0.696043f, 0.75f);
    if (platform::Transform* shan = ChildOf(field, "Shan")) {
      platform::Tweens::Kill(*shan);
      platform::DOLocalMoveY(*shan, -7.4f, 0.75f);
    }
  }
  for (ObstacleController* cell : ObstacleManager::obstacleList) {
    if (!cell) continue;
    // The shape goes off at once while the picture takes 0.3 s to shrink, so nothing bounces off a
    // vanishing cell. InMainGame restores both.
    if (platform::CircleCollider2D* shape = cell->collisionCircle()) shape->setEnabled(false);
    ScaleTo(cell->transform(), 0.0f, 0.3f);
  }
  SetBallsInPlay(false);
  MoveHoleRow(-4);
  if (platform::GameObject* hole = startMachineSlots.get()) ScaleTo(hole->transform(), 0.0f, 0.5f);
  // When the flight area was built under this layer, its icons turn invisible too, but they keep
  // flying and still pay on landing. The capsule view leaves the layer showing.
  if (!capsules) SetEffectLayerAlpha(0);
  // Going to another view leaves the running timer as it is here; the lottery alone swaps it.
  if (lottery) StartPowerballTimer();
}

// A check registered in viewParts decides first; the switch holds the fallbacks. The capsule and
// fruit views have none, so they stay closed until a check is registered for them.
bool GameManager::ViewScreenInScene(GameViewType view) {
  const auto& registered = viewParts().screenInScene;
  if (const auto it = registered.find(view); it != registered.end() && it->second) return it->second();
  switch (view) {
    case GameViewType::MainGame:
      return true;
    case GameViewType::BlColorBallGame:
      // Accepts the same two ways of opening the lottery that LeaveBoard tries: the hook, or the
      // hub's own page.
      return viewParts().showLotteryView || (UIManager::ins && UIManager::ins->blColorBallGameUI);
    case GameViewType::RedeemUI:
      return NewTiXianManager::ins != nullptr;
    case GameViewType::ScratchCard:
      return static_cast<bool>(viewParts().showScratchCard);
    case GameViewType::NiuDan:
    case GameViewType::Fruit:
      return false;
  }
  return false;
}

bool GameManager::MayEnter(GameViewType view) {
  // Asking for the view already in front is refused quietly, so a repeated call cannot run the
  // counters and tweens again.
  if (currentGameViewType == view) return false;
  if (ViewScreenInScene(view)) return true;
  // Once per view and run: the hole that opens the lottery can be caught again and again.
  if (refusalsLogged_.insert(view).second)
    Log::Info("GameManager: view " + std::to_string(static_cast<int>(view)) +
              " has no screen in the scene yet; the board stays");
  return false;
}

void GameManager::InBlColorBallGame(const std::string& /*from*/, bool autoRun) {
  if (!MayEnter(GameViewType::BlColorBallGame)) return;
  // Raised here ahead of the entry counters; LeaveBoard skips this step for the lottery, so the
  // gift box is not sent twice.
  setIsJiLi(true);
  PlayerDataManager::EnteredBlColorBallGame(true);
  PlayerDataManager::CarzyBallEnterAll(SafeSum::Add(PlayerDataManager::CarzyBallEnterAll(), 1));
  SetAnalyticsBalances(true);
  LeaveBoard(GameViewType::BlColorBallGame, false, autoRun);
}

void GameManager::EnterFrust() {
  if (!MayEnter(GameViewType::Fruit)) return;
  LeaveBoard(GameViewType::Fruit, true, false);
}

void GameManager::EnterNiuDan() {
  if (!MayEnter(GameViewType::NiuDan)) return;
  LeaveBoard(GameViewType::NiuDan, true, false);
}

void GameManager::InRedeemUI(const std::string& /*from*/, bool /*autoRun*/) {
  if (!MayEnter(GameViewType::RedeemUI)) return;
  // Comes after the check, so a refused entry leaves the scratch card open.
  if (UIManager::IsGuaGuaka && viewParts().closeScratchCard) viewParts().closeScratchCard();
  LeaveBoard(GameViewType::RedeemUI, true, false);
}

// Does not go through LeaveBoard or change currentGameViewType: the balls stay in play unless the
// hook itself says otherwise.
void GameManager::InScratchCardUI(const std::string& /*from*/, bool /*autoRun*/) {
  if (currentGameViewType == GameViewType::ScratchCard) return;
  if (viewParts().showScratchCard)
    viewParts().showScratchCard();
  else
    Log::Info("GameManager: the scratch cards are not available yet");
}

// Brings the board back by reversing LeaveBoard: the field returns to full size, `Shan` moves from
// -7.4 to -6.33, the hole row from -4 to 0, and cells, balls and effect layer reappear. When the
// board is already in front, it just clears the big-money flag.
void GameManager::InMainGame() {
  BigMoneyMgr::inBigMoneyUI = false;
  if (currentGameViewType == GameViewType::MainGame) return;
  isJili = false;
  SetAnalyticsBalances(false);
  // Reads the view being left, so it must run before currentGameViewType is set to the board.
  if (currentGameViewType == GameViewType::BlColorBallGame && viewParts().hideLotteryView)
    viewParts().hideLotteryView();
  currentGameViewType = GameViewType::MainGame;
  ScaleAllToMoneyFx(1.7f);
  PlayMusic(AUDIOTYPE::MainBGM);
  if (viewParts().showMainView)
    viewParts().showMainView();
  else if (UIManager::ins)
    UIManager::ins->ShowMainGameUI();

  FindPlayField();
  if (platform::GameObject* field = Qiu.get()) {
    ScaleTo(field->transform(), 1.0f, 0.75f);
    if (platform::Transform* shan = ChildOf(field, "Shan")) {
      platform::Tweens::Kill(*shan);
      platform::DOLocalMoveY(*shan, -6.33f, 0.75f);
    }
    if (platform::Transform* base = ChildOf(field, "DiZuo")) base->gameObject().SetActive(false);
  }
  for (ObstacleController* cell : ObstacleManager::obstacleList) {
    if (!cell) continue;
    // An empty cell has nothing to hit: its shape stays off.
    if (cell->obstacleType() != ObstacleType::empty)
      if (platform::CircleCollider2D* shape = cell->collisionCircle()) shape->setEnabled(true);
    ScaleTo(cell->transform(), 1.0f, 0.3f);
  }
  SetBallsInPlay(true);
  MoveHoleRow(0);
  if (platform::GameObject* hole = startMachineSlots.get()) ScaleTo(hole->transform(), 1.5f, 0.5f);
  SetEffectLayerAlpha(1);
  StartZivuvurTimer();
}

// --- the currency road ---

namespace {
using Zorvy::Helper::Event::M_EventID;
using Zorvy::Helper::Event::M_EventManager;

void Raise(M_EventID id) { M_EventManager::Instance().DispatchEvent(id); }

void RisingText(const std::string& text, platform::Transform* parent, platform::Color color, float scale) {
  if (UIManager* hub = UIManager::ins) hub->ShowAddValueNumText(text, parent, color, {scale, scale, scale});
}

void PlaySound(AUDIOTYPE type) {
  if (M_AudioManager* audio = M_AudioManager::ins) audio->PlayAudio(type);
}

// The member pointer names which anchor is wanted, which keeps the hub's null check in one place.
// Without a hub the result is null, and ToFlightSpace turns that into the zero point.
platform::Transform* HubAnchor(platform::Transform* UIManager::*field) {
  return UIManager::ins ? UIManager::ins->*field : nullptr;
}

const platform::Color kGreen{0, 1, 0, 1};
}  // namespace

const platform::Color GameManager::coinColor{1, 0.92941177f, 0.050980393f, 1};

const std::map<int32_t, GameManager::CoinMinMax>& GameManager::CoinMinMaxes() {
  // Each key is an upper bound the coin balance must stay below, and the pair is the award range
  // for that band. GetCoinRandom takes the first key that fits, relying on the map's ascending
  // order.
  static const std::map<int32_t, CoinMinMax> table{
      {400000, {7500, 11000}}, {700000, {6000, 9500}}, {890000, {4000, 7500}}};
  return table;
}

M_CoinParitcle* GameManager::Flights() const { return coinParitcle.get(); }

// Icons move in the area's local space while anchors sit elsewhere in the scene, so the world
// position is converted. A missing target or area gives the zero vector, the area's own origin.
platform::Vec3 GameManager::ToFlightSpace(const platform::Transform* target) const {
  M_CoinParitcle* area = Flights();
  if (!target || !area) return {};
  return area->transform().InverseTransformPoint(target->position());
}

void GameManager::ShowFlyMask() {
  platform::Image* mask = effctFlyMask.get();
  if (!mask) return;
  mask->gameObject().SetActive(true);
  // An earlier flight's fade may still be running and would go on lowering the alpha set on the
  // next line.
  platform::Tweens::Kill(mask);
  mask->setColor({0, 0, 0, 90.0f / 255.0f});
}

void GameManager::HideFlyMask() {
  platform::Image* mask = effctFlyMask.get();
  if (!mask) return;
  // The fade outlasts this call by 0.3 s, and the handle lets its completion notice that the mask
  // has gone.
  platform::Ref<platform::Image> handle(mask);
  platform::DOFade(mask, 0, 0.3f).OnComplete([handle] {
    if (platform::Image* m = handle.get()) m->gameObject().SetActive(false);
  });
}

void GameManager::FlightDebt::Pay(int32_t part) {
  // Once the debt is closed, a late arrival pays nothing.
  if (!open) return;
  // Widened before the sign change, because the negative of the lowest int32_t does not fit in 32
  // bits.
  remaining = SafeSum::Add(remaining, -static_cast<int64_t>(part));
  if (pay) pay(part);
}

void GameManager::FlightDebt::PayRest() {
  if (!open) return;
  // Closed before `pay` runs, so a payment that leads back here cannot pay again.
  open = false;
  if (pay) pay(remaining);
}

// Records an amount that is due but not yet credited. The list and the flight's callbacks share
// the debt, so it outlives whichever lets go first. Closed entries are dropped on each call, which
// keeps the list from growing through a session.
std::shared_ptr<GameManager::FlightDebt> GameManager::Owe(int32_t amount, std::function<void(int32_t)> pay) {
  std::erase_if(debts_, [](const std::shared_ptr<FlightDebt>& d) { return !d->open; });
  auto debt = std::make_shared<FlightDebt>();
  debt->pay = std::move(pay);
  debt->remaining = amount;
  debts_.push_back(debt);
  return debt;
}

int GameManager::pendingCredits() const {
  return static_cast<int>(std::count_if(debts_.begin(), debts_.end(), [](const auto& d) { return d->open; }));
}

void GameManager::SettleFlights() {
  // Moved out first: a payment may start nothing new, but must not see a half-walked list.
  auto debts = std::move(debts_);
  // A moved-from container has no guaranteed content, so it is emptied explicitly before the
  // payments run.
  debts_.clear();
  for (const auto& debt : debts) debt->PayRest();
}

void GameManager::CreditCoin(int32_t addValue) {
  // The coin cap applies in the setter, after the sum.
  PlayerDataManager::Coin(SafeSum::Add(PlayerDataManager::Coin(), addValue));
  // Shows the amount awarded, even where the cap in the setter lets less of it in.
  RisingText(std::to_string(addValue), HubAnchor(&UIManager::coinsNumTextParent), coinColor, 1);
  Raise(M_EventID::ChangeCoin);
  if (PlayerDataManager::isShowSignCoinCashOutTip() && MainGameUI::ins) MainGameUI::ins->ShowCoinCashOutTip();
}

// Amounts below kBigCoin are credited at once and not counted as big. A larger one becomes a
// single debt behind 20 or more coin icons, so the balance stays unchanged until the carrying icon
// lands; callers must not expect the new total on return.
void GameManager::AddCoin(int32_t addValue, const std::string& from) {
  if (addValue < kBigCoin) {
    CreditCoin(addValue);
    return;
  }
  // Read before any credit, since the branch without an area pays immediately; the log's curCoin
  // is thus the old balance either way.
  const int32_t before = PlayerDataManager::Coin();
  effectCoinNum = platform::Random::Range(20, 31);
  M_CoinParitcle* area = Flights();
  if (!area) {
    Log::Warning("GameManager: no flight area; " + std::to_string(addValue) + " coins are credited at once");
    CreditCoin(addValue);
  } else {
    ShowFlyMask();
    const platform::Vec3 target = ToFlightSpace(HubAnchor(&UIManager::transCoinIcon));
    PlaySound(AUDIOTYPE::MoreCoins);
    platform::Ref<GameManager> self(this);
    auto debt = Owe(addValue, [self](int32_t value) {
      if (GameManager* gm = self.get()) {
        gm->CreditCoin(value);
      } else {
        // If the manager is gone when the coins land, the balance still rises, without the text
        // and the event.
        PlayerDataManager::Coin(SafeSum::Add(PlayerDataManager::Coin(), value));
      }
    });
    for (int i = 0; i < effectCoinNum; ++i) {
      // The last icon created carries the whole payment and fades the mask as it sets off; the
      // others are for show. Its delay is random like theirs, so some may still be flying when the
      // coins are credited.
      const bool last = i == effectCoinNum - 1;
      M_CoinParitcle::Action arrive, start;
      if (last) {
        arrive = [debt] { debt->PayRest(); };
        start = [self] {
          if (GameManager* gm = self.get()) gm->HideFlyMask();
        };
      }
      area->ObjFlyToTargetAni(EffType::Coin, rangeX, rangeY, target, effectMoveSpeed,
                              platform::Random::Range(0.f, 1.f), std::move(arrive), std::move(start), 1.0f);
    }
  }
  const int32_t times = SafeSum::Add(PlayerDataManager::TodayGetBigCoinTimes(), 1);
  PlayerDataManager::TodayGetBigCoinTimes(times);
  M_SDK::TaEventLog("bigCoin", {{"todayGetBigCoinTimes", times},
                                {"addValue", addValue},
                                {"curCoin", before},
                                {"from", from},
                                {"todayOnlineTime", PlayerDataManager::TodayOnlineTime()}});
}

void GameManager::AddCoin(int32_t addValue, platform::Vec3 pos) {
  AddCoin(addValue, std::string());
  if (UIManager* hub = UIManager::ins)
    hub->ShowHitValueTips("+" + std::to_string(addValue), ObstacleType::coin, pos);
}

void GameManager::RedeemHint() {
  // The flag stays down for a second after a hint, so a burst of money awards plays the animation
  // once. The rearm runs even without a hint, which limits the warning in the same way.
  if (!IsSpinePlay) return;
  IsSpinePlay = false;
  MainGameUI* main = UIManager::ins ? UIManager::ins->mainGameUI.get() : nullptr;
  platform::Button* redeem = main ? main->btnRedeem.get() : nullptr;
  auto* hint =
      redeem ? redeem->gameObject().GetComponentInChildren<platform::SkeletonGraphic>(true) : nullptr;
  if (hint) {
    hint->state().ClearTracks();
    hint->SetAnimation(0, "redeem_tishi", false);
  } else if (redeem) {
    Log::Warning("GameManager: the redeem button has no hint animation");
  }
  StartRoutine(RearmRedeemHint());
}

platform::Routine GameManager::RearmRedeemHint() {
  co_await platform::WaitForSeconds{1.0f};
  IsSpinePlay = true;
}

// Takes one of three roads: big ad money is split over ten flying icons, bonus-time money goes to
// a separate running sum, and other amounts are credited at once. Negative amounts skip the bonus
// road and reach the balance.
void GameManager::AddMoney(int32_t addValue, bool isAdBigMoney, const std::string& from, int32_t scale) {
  RedeemHint();
  const float textScale = static_cast<float>(scale);
  platform::Transform* moneyText = HubAnchor(&UIManager::moneyNumTextParent);
  if (isAdBigMoney) {
    M_SDK::TaEventLog("adBigMoney", {{"todayGetBigMoneyTimes", PlayerDataManager::TodayGetBigMoneyTimes()},
                                     {"addValue", addValue},
                                     {"curMoney", PlayerDataManager::Money()},
                                     {"from", from},
                                     {"todayOnlineTime", PlayerDataManager::TodayOnlineTime()}});
    PlaySound(AUDIOTYPE::MoreMoeny);
    const int32_t single = addValue / 10;
    // Picks up what integer division leaves over. For 1234, `single` is 123, nine of them make
    // 1107, and the last part is 127. Below 10, the nine parts are 0 and the last is the whole
    // amount.
    const int32_t last = addValue - 9 * single;
    auto pay = [moneyText, textScale](int32_t part) {
      PlayerDataManager::Money(SafeSum::Add<int64_t>(PlayerDataManager::Money(), part));
      RisingText(LocMoney::MoneyFormatWithLogo(part), moneyText, kGreen, textScale);
      Raise(M_EventID::ChangeMoney);
    };
    M_CoinParitcle* area = Flights();
    if (!area) {
      Log::Warning("GameManager: no flight area; the big money is credited at once");
      // The same ten parts as a flight would pay, so the texts and events match.
      for (int i = 0; i < 9; ++i) pay(single);
      pay(last);
      return;
    }
    // Nine arrivals pay a tenth each; the tenth pays what is left, `last`.
    auto debt = Owe(addValue, pay);
    // DirectFlyIcon is given a world position here, unlike the coin and ball flights, whose
    // targets go through ToFlightSpace.
    const platform::Vec3 end = UIManager::ins && UIManager::ins->transMoneyIcon
                                   ? UIManager::ins->transMoneyIcon->position()
                                   : area->transform().position();
    area->DirectFlyIcon(
        10, {}, end, 0.3f, 0.2f, [debt, single] { debt->Pay(single); }, [debt] { debt->PayRest(); });
    return;
  }
  const bool bonus = isBonusTime && isBonusTime();
  if (bonus && addValue >= 0) {
    // During the bonus the money is not added to the balance but gathered in _getJiLiNum. Zero
    // adds nothing, yet its text and event still appear.
    if (addValue > 0) GetJiliNum(SafeSum::Add(_getJiLiNum, addValue));
    RisingText(LocMoney::MoneyFormatWithLogo(addValue), jiliTextParent ? jiliTextParent : moneyText, kGreen,
               textScale);
    Raise(M_EventID::ChangeMoney);
    return;
  }
  RisingText(LocMoney::MoneyFormatWithLogo(addValue), moneyText, kGreen, textScale);
  PlayerDataManager::Money(SafeSum::Add<int64_t>(PlayerDataManager::Money(), addValue));
  Raise(M_EventID::ChangeMoney);
}

void GameManager::AddMoney(int32_t addValue, platform::Vec3 pos) {
  AddMoney(addValue, false, std::string(), 1);
  if (UIManager* hub = UIManager::ins)
    hub->ShowHitValueTips(LocMoney::MoneyFormatWithLogo(addValue), ObstacleType::money, pos);
}

// Credits the full amount once, either now or when the last-created icon lands, and then runs
// `action`. Up to kSmallBallFlight one icon flies per ball; above that a random number of icons
// stands for the amount. If the debt is settled at quit, the balls are credited but `action` does
// not run.
void GameManager::AddBall(int32_t addValue, bool isShowEffect, const std::string& from, int32_t triggerIndex,
                          std::function<void()> action, int32_t bottomSlotIndex) {
  const int32_t timesBefore = PlayerDataManager::TodayGetBallTimes();
  M_CoinParitcle* area = Flights();
  // Holds no pointer to the manager, so a landing can credit the balls even after it is gone.
  auto credit = [addValue](bool text) {
    PlayerDataManager::Ball(SafeSum::Add(PlayerDataManager::Ball(), addValue));
    if (text)
      RisingText(std::to_string(addValue), HubAnchor(&UIManager::ballsNumTextParent),
                 platform::Color::white(), 1);
    Raise(M_EventID::ChangeBall);
  };
  if (!isShowEffect || addValue <= 0 || !area) {
    // Nothing flies for no balls, so the completion cannot wait for an arrival.
    if (isShowEffect && addValue > 0)
      Log::Warning("GameManager: no flight area; the balls are credited at once");
    credit(false);
    if (action) action();
  } else {
    platform::Transform* targetTr = ballFlyTarget ? ballFlyTarget : HubAnchor(&UIManager::ballsNumTextParent);
    const platform::Vec3 target = ToFlightSpace(targetTr);
    platform::Ref<GameManager> self(this);
    // A small flight credits without a text, a big one with it.
    auto debt = Owe(addValue, [credit, big = addValue > kSmallBallFlight](int32_t) { credit(big); });
    auto finish = [debt, action](bool) {
      if (!debt->open) return;  // paid when the game quit
      debt->PayRest();
      if (action) action();
    };
    // The icons share one path and one speed and set off 0.05 s apart, so the last one also lands
    // last. With 5 balls the delays run from 0 to 0.2 s, and the credit comes with the fifth.
    if (addValue <= kSmallBallFlight) {
      const platform::Vec3 origin =
          ballFlyOrigin ? ballFlyOrigin(triggerIndex, bottomSlotIndex) : platform::Vec3{};
      effectBallNum = addValue;
      for (int i = 0; i < addValue; ++i) {
        const bool last = i == addValue - 1;
        area->EffBallRowObjToTargetAni(
            origin, target, effectMoveSpeed * 1.5f,
            [last, finish] {
              PlaySound(AUDIOTYPE::BallFlyEnd);
              if (last) finish(false);
            },
            i * 0.05f);
      }
    } else {
      effectBallNum = platform::Random::Range(20, 31);
      ShowFlyMask();
      Log::Info("GameManager: balls fly to " +
                (targetTr ? targetTr->gameObject().name() : std::string("the centre")));
      // Taken while the debt is still open, so the log shows the balance without this award.
      const int32_t ballsBefore = PlayerDataManager::Ball();
      for (int i = 0; i < effectBallNum; ++i) {
        const bool last = i == effectBallNum - 1;
        M_CoinParitcle::Action start;
        if (last)
          start = [self] {
            if (GameManager* gm = self.get()) gm->HideFlyMask();
          };
        area->ObjFlyToTargetAni(
            EffType::Ball, rangeX, rangeY, target, effectMoveSpeed, platform::Random::Range(0.f, 1.f),
            [last, finish] {
              PlaySound(AUDIOTYPE::BallFlyEnd);
              if (last) finish(true);
            },
            std::move(start), 1.0f);
      }
      M_SDK::TaEventLog("bigBall", {{"todayGetBallTimes", timesBefore},
                                    {"addValue", addValue},
                                    {"from", from},
                                    {"curBalls", ballsBefore},
                                    {"todayOnlineTime", PlayerDataManager::TodayOnlineTime()}});
    }
  }
  // Counts calls, not balls: one per call, whatever the amount or the road taken, including the
  // automatic refill. The bigBall log above holds the count before this call.
  PlayerDataManager::TodayGetBallTimes(SafeSum::Add(timesBefore, 1));
}

void GameManager::AddGoldWood(int32_t /*addValue*/) {
  // At the maximum nothing happens at all, not even a flight. Below it the piece is credited at
  // once, so the icon is pure show and needs no debt.
  if (PlayerDataManager::GoldWood() >= PlayerDataManager::MaxGoldWood()) return;
  PlayerDataManager::GoldWood(SafeSum::Add(PlayerDataManager::GoldWood(), 1));
  if (M_CoinParitcle* area = Flights())
    area->ObjFlyToTargetAni(EffType::Wood, 0, 0, ToFlightSpace(HubAnchor(&UIManager::transMoneyIcon)),
                            effectMoveSpeed, 0.2f, {}, {}, 1.0f);
  M_SDK::TaSetUserProperties({{"curCoin", PlayerDataManager::Coin()},
                              {"curMoney", PlayerDataManager::Money()},
                              {"curWood", PlayerDataManager::GoldWood()}});
}

// Replaces the balance instead of adding to it, with no flight or rising text, and raises the
// event so displays catch up. SetBall and SetMoney do the same.
void GameManager::SetCoin(int32_t value) {
  PlayerDataManager::Coin(value);
  Raise(M_EventID::ChangeCoin);
}

void GameManager::SetBall(int32_t value) {
  PlayerDataManager::Ball(value);
  Raise(M_EventID::ChangeBall);
}

void GameManager::SetMoney(int32_t value) {
  PlayerDataManager::Money(static_cast<int64_t>(value));
  Raise(M_EventID::ChangeMoney);
}

void GameManager::SetDay(int32_t value) { PlayerDataManager::LoginDays(value); }
void GameManager::SetTime(int32_t value) { PlayerDataManager::TodayClockOnlineTime(value); }

// True up to and including 4,500,000 coins; the money check below likewise still holds at 18,000.
bool GameManager::isCanGenerateLightCoin() const { return PlayerDataManager::Coin() < 4500001; }
bool GameManager::isCanGenerateIceMoney() const { return PlayerDataManager::Money() < 18001; }

// Despite its name this sets the bonus sum; AddMoney passes the old sum plus the new amount, and
// the listener gets the new total.
void GameManager::GetJiliNum(int32_t value) {
  _getJiLiNum = value;
  if (onJiliNumChanged) onJiliNumChanged(value);
}

// Shortens large numbers to one decimal: 9999 stays as it is, 12345 becomes 12.3k and 2500000
// becomes 2.5m. Negative numbers meet the first test and are printed in full. The longest short
// form, 2147.5m, fits the buffer easily.
std::string GameManager::GetString(int32_t num) {
  char buf[32];
  if (num <= 9999) return std::to_string(num);
  if (num <= 999999) {
    std::snprintf(buf, sizeof buf, "%.1fk", num / 1000.0f);
  } else {
    std::snprintf(buf, sizeof buf, "%.1fm", num / 1000000.0f);
  }
  return buf;
}

// Picks an award that shrinks as the balance grows. With 500000 coins the key 400000 fails and
// 700000 fits, giving a value from 6000 to 9500. A balance equal to a key belongs to the next
// band, and from 890000 on the result is -1, which callers must tell apart from an award.
int32_t GameManager::GetCoinRandom() {
  const int32_t coin = PlayerDataManager::Coin();
  for (const auto& [key, range] : CoinMinMaxes())
    if (key > coin) return platform::Random::Range(range.Min, range.Max + 1);
  return -1;
}

// Flies `num` icons to the money counter for show; nothing is credited. The first starts at the
// centre and the others are scattered around it.
void GameManager::InstansGame(EffType type, int32_t num) {
  M_CoinParitcle* area = Flights();
  if (!area || num <= 0) return;
  const char* look = type == EffType::Sphora     ? "eff_sephora"
                     : type == EffType::Amazon   ? "eff_amazon"
                     : type == EffType::Moneybar ? "eff_moneybar"
                                                 : "";
  const platform::Vec3 target = ToFlightSpace(HubAnchor(&UIManager::transMoneyIcon));
  platform::Ref<M_CoinParitcle> flights(area);
  for (int i = 0; i < num; ++i) {
    platform::GameObject* piece = area->CreateEntity(look);
    if (!piece) return;
    platform::Transform& tr = piece->transform();
    tr.setLocalPosition(i == 0 ? platform::Vec3{}
                               : platform::Vec3{static_cast<float>(platform::Random::Range(-100, 100)),
                                                static_cast<float>(platform::Random::Range(-200, 200)), 0});
    platform::Ref<platform::GameObject> handle(piece);
    // Each icon leaves 0.1 s after the one before: with three, they start at 0.1, 0.2 and 0.3 s
    // and land at 1.1, 1.2 and 1.3 s. The area and the icon are both held by handles, as either
    // may be gone by then.
    platform::DOLocalMove(tr, target, 1.0f).SetDelay(0.1f * (i + 1)).OnComplete([flights, handle] {
      if (M_CoinParitcle* f = flights.get()) f->DestroyEntity(handle.get());
    });
  }
}

void GameManager::InstansGame(const std::string& id, platform::Vec3 pos) {
  UIManager* hub = UIManager::ins;
  if (!hub) {
    Log::Warning("GameManager: no hub for the fruit icon " + id);
    return;
  }
  platform::Scene& scene = gameObject().scene();
  // Without the prefab a plain image object takes its place, so the sprite loading and the move
  // below work for both.
  platform::GameObject* icon = scene.HasTemplate("Fruits/IconPre")
                                   ? scene.Instantiate("Fruits/IconPre", &hub->transform())
                                   : GetImgObj(std::string(), &hub->transform(), {});
  if (!icon) return;
  if (auto* img = icon->GetComponentInChildren<platform::Image>(true))
    PlonqTools::LoadSprite(img, "Fruits/Atlas", id + "_1");
  platform::Transform& tr = icon->transform();
  tr.setLocalScale(platform::Vec3::one());
  tr.setLocalPosition({});
  platform::Ref<platform::GameObject> handle(icon);
  // `pos` is a world position, unlike the local targets of the other icon flights. The icon
  // belongs to no pool, so it is destroyed on arrival.
  platform::DOMove(tr, pos, 1.0f).OnComplete([handle] {
    if (platform::GameObject* go = handle.get()) go->scene().Destroy(go);
  });
}

void GameManager::MoreMoneyEffect(platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                                  std::function<void()> action, std::function<void()> action1) {
  M_CoinParitcle* area = Flights();
  PoolManager* pools = PoolManager::ins;
  platform::GameObject* eff = area && pools ? pools->CreateEffBigMoney(&area->transform()) : nullptr;
  if (!eff) {
    // Nothing to show; the callers' credits still come.
    Log::Warning("GameManager: no big-money effect to show");
    // Keeps the order of a real flight: the set-off callback first, then the arrival one.
    if (action1) action1();
    if (action) action();
    return;
  }
  if (auto* entity = eff->GetComponent<BigMoneyEntity>()) entity->DoAnim();
  platform::Transform& tr = eff->transform();
  tr.setLocalPosition(originPos);
  // The effect comes from a pool, and a finished flight leaves it at 0.125 of its size, so the
  // scale must be reset before reuse.
  tr.setLocalScale(platform::Vec3::one());
  // Distance over speed: 600 units at 300 a second take 2 s, so with the 1.5 s delay the effect
  // lands after 3.5 s. A speed of zero or less gives no flight time instead of a division by zero.
  const float flight = speed > 0 ? platform::Vec3::Distance(originPos, targetPos) / speed : 0;
  platform::Ref<platform::GameObject> handle(eff);
  platform::DOLocalMove(tr, targetPos, flight)
      .SetDelay(1.5f)
      .OnStart([handle, flight, action1] {
        if (action1) action1();
        // Uses the same duration as the move, so the effect reaches its smallest size just as it
        // lands.
        if (platform::GameObject* go = handle.get()) platform::DOScale(go->transform(), 0.125f, flight);
      })
      .OnComplete([handle, action] {
        if (action) action();
        // The pool is looked up again on landing, because it may have gone since the start.
        if (PoolManager* p = PoolManager::ins) p->DestroyEffBigMoney(handle.get());
      });
}

platform::GameObject* GameManager::GetImgObj(const std::string& spr, platform::Transform* parent,
                                             platform::Vec3 origin, float scaleRation) {
  platform::Engine* engine = platform::Engine::Current();
  // The parent's scene wins; without a parent the current engine's scene is used, and with neither
  // the result is null, which callers must check.
  platform::Scene* scene = parent ? &parent->gameObject().scene() : engine ? &engine->scene() : nullptr;
  if (!scene) return nullptr;
  platform::GameObject* go = scene->CreateObject("ImgObj", parent);
  go->AddComponent<platform::RectTransform>();
  auto* img = go->AddComponent<platform::Image>();
  img->setSprite(spr);
  img->raycastTarget = false;
  // Has to follow setSprite, since the native size is that of the sprite.
  img->SetNativeSize();
  platform::Transform& tr = go->transform();
  tr.setLocalPosition(origin);
  tr.setLocalRotation(0);
  tr.setLocalScale({scaleRation, scaleRation, scaleRation});
  return go;
}

platform::GameObject* GameManager::NewObject() { return gameObject().scene().CreateObject("New"); }

namespace {
// Seconds from the saved mark to today's board day; 0 when today cannot be read.
double SecondsSinceMark(GameManager& gm, const DateTime& mark, DateTime& today) {
  const std::optional<DateTime> parsed = DateTime::Parse(gm.GetServerDateTime());
  // An unreadable board day is replaced by the device's date, and the seconds are counted from
  // that. `today` also goes back to the caller, which saves it as the next mark.
  today = parsed ? *parsed : DateTime::Now().Date();
  return static_cast<double>(today.SecondsSince(mark));
}
}  // namespace

void GameManager::Add1wCoinBuryPoint() {
  DateTime today;
  // The old mark must be read here before the next line overwrites it; the ball and ad counts then
  // restart for the new stretch.
  PlayerDataManager::CoinFrom_last_time(SecondsSinceMark(*this, PlayerDataManager::Coin1wTime(), today));
  PlayerDataManager::Coin1wTime(today);
  PlayerDataManager::CoinTotal_ball_count(0);
  PlayerDataManager::CoinTotal_ad_count(0);
  Log::Info("重置金币总量增加1w金币的部分属性");
}

void GameManager::AddOneDollarBuryPoint() {
  DateTime today;
  // Follows the same order as the coin version: measure from the old mark, then move it and clear
  // the counts.
  PlayerDataManager::DlFrom_last_time(SecondsSinceMark(*this, PlayerDataManager::DlOneDollarTime(), today));
  PlayerDataManager::DlOneDollarTime(today);
  PlayerDataManager::DlTotal_ball_count(0);
  PlayerDataManager::DlTotal_ad_count(0);
  Log::Info("重置美元总量增加了1美金的部分属性");
}

}  // namespace Plonq
