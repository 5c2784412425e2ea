#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/EffType.h"
#include "board/GameViewType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "player_state/ServerDateTime.h"

namespace platform {
class GameObject;
struct HttpResponse;
class Image;
class Transform;
}  // namespace platform

namespace Plonq {

class M_CoinParitcle;

// The board's singleton and the one road for every change of coins, money, balls and gold wood:
// each change is written to the player state at once, raises its bus event and shows its rising
// amount at the counter; large gains fly icons and are credited when the last one lands. It also
// hosts routines that must outlive whoever started them, and answers the board's day (today's date
// as the game sees it, with the board's own request to the reward server's time address).
class GameManager : public platform::Behaviour {
 public:
  struct CoinMinMax {
    int32_t Min = 0;
    int32_t Max = 0;
  };

  static constexpr int32_t FreeAddBallMaxTimes = 30;
  static constexpr int32_t AddOneBallCd = 5;
  static constexpr int32_t CountDownMaxFreeTimes = 30;
  static constexpr int32_t CoinCashOut = 5000000;
  static constexpr int32_t reduceExchangeTimesNum = 1000;
  static constexpr int32_t reduceExchangePrice = 3000;
  static constexpr int32_t LoopShowFlyGiftBox = 25;
  static constexpr int32_t FirstShowFlyGiftBox = 10;
  static constexpr int32_t MaxNum = 1000000;
  static constexpr int32_t originMoneyExchangeBallPrices = 50;
  // Coins of at least this fly before they are credited; balls above kSmallBallFlight fly as a crowd.
  static constexpr int32_t kBigCoin = 300;
  static constexpr int32_t kSmallBallFlight = 10;

  static const platform::Color coinColor;
  // Coin ranges by coin balance, in ascending key order.
  static const std::map<int32_t, CoinMinMax>& CoinMinMaxes();

  // --- scene values ---
  // The board's own icon flights; its transform is the space of fly positions.
  platform::Ref<M_CoinParitcle> coinParitcle;
  // Half extents of the area in which big-gain icons pop up.
  float rangeX = 200;
  float rangeY = 300;
  float effectMoveSpeed = 1500;
  // Full-screen dimmer during big coin and ball flights.
  platform::Ref<platform::Image> effctFlyMask;
  // Where flying balls land (the ball button's icon); the ball counter's text parent when unset.
  platform::Transform* ballFlyTarget = nullptr;
  // Where the small ball flights start, by trigger (0 slot machine, 1 bottom hole, 2 ad dialog), as
  // local points of the flight area. Unset: the area's centre.
  std::function<platform::Vec3(int triggerIndex, int bottomSlotIndex)> ballFlyOrigin;
  // Bonus time runs: positive money goes to the pot. Set by the bonus-time owner.
  std::function<bool()> isBonusTime;
  // Where the pot's rising money shows (the pot's text); the money counter when unset.
  platform::Transform* jiliTextParent = nullptr;
  // Told the new pot on every write (the pot's text).
  std::function<void(int32_t)> onJiliNumChanged;

  int32_t effectCoinNum = 0;
  int32_t effectBallNum = 0;
  bool IsSpinePlay = true;
  int32_t todayMoneyExchangeBallTimes = 0;
  int32_t moneyExchangeBallPrices = 0;

  // --- the currency road ---
  void AddCoin(int32_t addValue, const std::string& from = "");
  void AddCoin(int32_t addValue, platform::Vec3 pos);
  void AddMoney(int32_t addValue, bool isAdBigMoney = false, const std::string& from = "", int32_t scale = 1);
  void AddMoney(int32_t addValue, platform::Vec3 pos);
  void AddBall(int32_t addValue, bool isShowEffect = true, const std::string& from = "",
               int32_t triggerIndex = 0, std::function<void()> action = {}, int32_t bottomSlotIndex = 0);
  void AddGoldWood(int32_t addValue);

  // Developer setters.
  void SetCoin(int32_t value);
  void SetBall(int32_t value);
  void SetMoney(int32_t value);
  void SetDay(int32_t value);
  void SetTime(int32_t value);

  // Gates of the hole rewards.
  bool isCanGenerateLightCoin() const;
  bool isCanGenerateIceMoney() const;
  bool isCanGenerateBoom() const { return true; }

  // The bonus-time pot.
  int32_t GetJiliNum() const { return _getJiLiNum; }
  void GetJiliNum(int32_t value);

  // "9999", "10.0k", "1.0m".
  static std::string GetString(int32_t num);
  // A random coin amount for the balance's band, or -1 from 890,000 coins up.
  static int32_t GetCoinRandom();
  // Prop pieces flying to the money counter.
  void InstansGame(EffType type, int32_t num = 1);
  // A fruit icon (`id`) flying from the hub's centre to the world point `pos` in 1 s.
  void InstansGame(const std::string& id, platform::Vec3 pos);
  // A pooled big-money effect under the flight area: it shows, waits 1.5 s, then flies from the
  // local `originPos` to the local `targetPos` at `speed` while shrinking to 0.125; `action1` runs as
  // it sets off, `action` when it lands.
  void MoreMoneyEffect(platform::Vec3 originPos, platform::Vec3 targetPos, float speed,
                       std::function<void()> action, std::function<void()> action1);
  // A new object under `parent` at local `origin` with an image of `spr` at its native size.
  static platform::GameObject* GetImgObj(const std::string& spr, platform::Transform* parent,
                                         platform::Vec3 origin, float scaleRation = 1);
  // A new empty object carrying a new T.
  template <typename T>
  T* New() {
    return NewObject()->template AddComponent<T>();
  }
  // Restart the measures of the next 10,000 coins (one dollar): time since the last mark, and the
  // balls and ads counted towards it.
  void Add1wCoinBuryPoint();
  platform::GameObject* NewObject();
  void AddOneDollarBuryPoint();
  void SetTodayMoneyExchangeBallsTimes() { todayMoneyExchangeBallTimes = 100; }
  void UpdateExchangeTimes_Price() { todayMoneyExchangeBallTimes = 100; }

  // Flights started whose credits are still due.
  int pendingCredits() const;
  // Credits every flight still owes at once (the game is quitting); their arrivals then pay nothing.
  void SettleFlights();

  using ServerDateTime = Plonq::ServerDateTime;

  // The scene's instance; null before it wakes and after it is destroyed.
  static GameManager* ins;

  // Scene setting: a new date request may start. A request clears it while it runs and sets it when
  // it ends, so at most one runs at a time; left false, no request is ever made.
  bool getServerTimeOver = false;
  // Today's server date "yyyy-MM-dd"; empty until the first answer of this run.
  std::string serverDateTime;

  // Today's day text, never empty: the device's date under the developer panel's local-time
  // switch, else the day of the board's last server answer, else the device's date. While
  // getServerTimeOver is set, also starts one GET of the time address (no gate, no retry).
  std::string GetServerDateTime();

  // --- the clock: one-second loops, play-time timers, offline balls ---
  // Seconds left until the next refill ball; writing it raises ChangeAddBallCd with the value.
  int32_t SyncAddOneBallCd() const { return syncAddOneBallCd_; }
  void SyncAddOneBallCd(int32_t value);
  // The play-time timers: exactly one runs, the board's while the board is current and the lottery's
  // while the lottery is. Each starter first stops whichever runs.
  void StartZivuvurTimer();
  void StartPowerballTimer();
  void CloseAllTimer();
  void CloseZivuvurTimer();
  void ClosePowerballTimer();
  void CloseScratchCardTimer();
  platform::RoutineHandle zivUvurTimer;
  platform::RoutineHandle powerBallTimer;
  platform::RoutineHandle scratchCardTimer;  // never started
  // The endless loops started with the scene: the seconds counters and the ball refill (a test that
  // counts balls over minutes may stop the refill through its handle).
  platform::RoutineHandle onLineTimeLoop;
  platform::RoutineHandle addOneBallLoop;
  // Grants balls for the time away since PauseTime, unless a check already runs or nothing is saved.
  void CheckOfflineReward();
  // An offline check is waiting or granting.
  bool isCheckingOffline = false;
  // One GET of the time address: callback(false, 0) on a network or HTTP error, callback(true, time)
  // on status 200 with a readable answer; any other status calls nothing.
  platform::Routine UseServiceTime(std::function<void(bool ok, int64_t time)> callback);
  // Offline checks started in this run.
  int offlineChecksStarted() const { return offlineChecksStarted_; }

  // --- the view switch ---
  // The current full-screen view, and the one that was current before the fruits, the capsule
  // machine or the redeem page was entered (the redeem page goes back to it).
  GameViewType currentGameViewType = GameViewType::MainGame;
  GameViewType pGameViewType = GameViewType::MainGame;
  // A side view is current and the board is suspended: timed cells, bonus time and the gift box
  // hold still while it is set. Setting it true also starts the gift box's flight when that
  // feature is on.
  bool IsJiLi() const { return isJili; }
  void setIsJiLi(bool value);
  bool isJili = false;
  // The board's play field, with the children "Shan" (moved down while suspended) and "DiZuo" (a
  // base shown while suspended). Found by the name "Qiu" when the scene starts unless set.
  platform::Ref<platform::GameObject> Qiu;
  // The moving 777 hole's root (scaled away while suspended, back to 1.5).
  platform::Ref<platform::GameObject> startMachineSlots;

  // Parts of the view switch whose owners come with later screens. Each step runs its entry when
  // set; an empty entry is skipped, except where a fallback is named.
  struct ViewParts {
    std::function<void()> cancelSlotMachine;
    // The slot machine's all-to-money effect.
    std::function<platform::GameObject*()> allToMoneyFx;
    // The lottery's view; unset, the hub's lottery panel is shown instead.
    std::function<void(bool autoRun)> showLotteryView;
    std::function<void()> hideLotteryView;
    // The board's background view; unset, showing it brings the hub's main screen back.
    std::function<void()> showMainView;
    std::function<void()> hideMainView;
    // The scratch-card page: open it, and close it through its back button.
    std::function<void()> showScratchCard;
    std::function<void()> closeScratchCard;
    // Whether a side view's screen is in the scene, for the views that have no other sign of it
    // (the fruits and the capsule machine register here when their screens come). Set, it rules;
    // unset, the lottery is there with its view entry or the hub's lottery panel, the redeem page
    // with the cash-out manager, and the other views are not there.
    std::map<GameViewType, std::function<bool()>> screenInScene;
  };
  static ViewParts& viewParts();
  // Whether `view`'s screen is in the scene, so that entering it leaves a way back to the board.
  static bool ViewScreenInScene(GameViewType view);

  // Entering a side view suspends the board; entering the current view again does nothing, and
  // entering one whose screen is not in the scene is refused (logged) so the board is never left
  // hidden with nothing over it. `from` is not used; `autoRun` goes to the lottery only.
  void InBlColorBallGame(const std::string& from, bool autoRun = false);
  void EnterFrust();
  void EnterNiuDan();
  void InRedeemUI(const std::string& from, bool autoRun = false);
  // Back to the board; clears the reward dialogs' big-money flag whatever the view.
  void InMainGame();
  // Opens the scratch-card page over the board; the current view stays.
  void InScratchCardUI(const std::string& from, bool autoRun = false);
  void ZivuvurPause() {}
  void ZivuvurResume() {}

  void Awake() override;
  // Builds the flight area, its dimmer and the ball target on the hub's effect layer when the scene
  // left them unset; then starts the clock: the seconds counters, the ball refill, the offline check
  // and the board's play-time timer.
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Saves PauseTime on focus loss and checks the time away on regain; saves it on quit.
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  platform::Routine SyncGetServerDateTime();
  // One GET of the reward server's time address into `reply`.
  static platform::Routine TimeRequest(std::shared_ptr<platform::HttpResponse> reply);
  platform::Routine CalOnLineTime();
  platform::Routine SyncAddOneBall();
  platform::Routine ZivUvurTimer();
  platform::Routine PowerBallTimer();
  platform::Routine SyncCheckOfflineReward();
  void SavePauseTime();
  // False when `view` is current already, or its screen is not in the scene (logged once a view).
  bool MayEnter(GameViewType view);
  // The leave-board steps shared by the entering operations.
  void LeaveBoard(GameViewType view, bool keepsPrevious, bool autoRun);
  void FindPlayField();
  platform::Routine RearmRedeemHint();
  // The flight area's local point of a world position.
  platform::Vec3 ToFlightSpace(const platform::Transform* target) const;
  M_CoinParitcle* Flights() const;
  void ShowFlyMask();
  void HideFlyMask();
  void RedeemHint();
  void CreditCoin(int32_t addValue);
  void EnsureFlightArea();

  bool requesting_ = false;
  int32_t syncAddOneBallCd_ = AddOneBallCd;
  int offlineChecksStarted_ = 0;
  std::set<GameViewType> refusalsLogged_;
  int32_t _getJiLiNum = 0;
  // What one flight in the air still owes. Its arrivals pay it, in parts or whole; what is left when
  // the game quits is paid by SettleFlights, and the debt then pays nothing more.
  struct FlightDebt {
    std::function<void(int32_t)> pay;  // credits an amount, with its text and event
    int32_t remaining = 0;
    bool open = true;
    void Pay(int32_t part);
    void PayRest();
  };
  std::shared_ptr<FlightDebt> Owe(int32_t amount, std::function<void(int32_t)> pay);
  std::vector<std::shared_ptr<FlightDebt>> debts_;
};

}  // namespace Plonq
