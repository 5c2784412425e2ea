#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "helpers/event/M_Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class CanvasGroup;
class Transform;
class SkeletonGraphic;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

class BgCtr;

// The board's heads-up screen: the ball counter and its refill countdown, the first guide, and the
// decision whether a tap on the board drops a ball or offers more balls.
class MainGameUI : public platform::Behaviour {
 public:
  static inline MainGameUI* ins = nullptr;
  // Reset by the touch area on every press; nothing reads them.
  static inline bool IsClickBall = false;
  static inline int upNum = 0;
  // Bonus time runs: from the full rainbow meter until its countdown ends. The cells, refills and
  // holes pay and refill differently while it is set.
  static inline bool Isjili = false;

  platform::Ref<platform::CanvasGroup> cg;
  // Kept hidden by the screen hub until the rewards gate opens.
  platform::Ref<platform::Button> btnRedeem;
  // The ball counter, the refill countdown under it and the plus button beside it.
  platform::Ref<platform::Text> ball;
  platform::Ref<platform::Text> ballCd;
  platform::Ref<platform::Button> btnBall;
  // The objects of the first guide; nothing drops until the guide progress reaches their count.
  std::vector<platform::Ref<platform::GameObject>> guide;
  // Side buttons: lottery, more games, fruit collection, capsule machine. The redeem button carries
  // the hint skeleton on itself or a child.
  platform::Ref<platform::Button> btnPowerBall;
  platform::Ref<platform::Button> btnMore;
  platform::Ref<platform::Button> freite_btn;
  platform::Ref<platform::Button> NiuDan_btn;
  // The scratch-card entry; kept hidden by the cash switch until the rewards gate opens.
  platform::Ref<platform::Button> enterBtn;
  // The board's background behind the scratch-card page, shown while the page is open.
  platform::Ref<platform::GameObject> ScrapingCardSystemBg;
  // The board's background, with its bonus-time look.
  platform::Ref<BgCtr> bgCtr;
  // Bonus time's change of look (true at its start, false at its end), for bonus time to call. The
  // background installs it; unset, nothing changes.
  static inline std::function<void(bool bonus)> bonusTimeLook;
  // The bonus meter's ball image: rainbow icons fly to it.
  platform::Ref<platform::Image> jiliball_img;
  // The coin and money cash-out tip bubbles (inactive until shown) and the money tip's text.
  platform::Ref<platform::GameObject> coinsTips;
  platform::Ref<platform::GameObject> moneyTips;
  platform::Ref<platform::Text> txtMoneyCountOutTip;

  // The number of guide steps of the lottery screen, published by that screen; while it is unset the
  // saved lottery guide progress is left as it is.
  static inline std::function<int()> lotteryGuideSteps;

  // Taps made with no balls left since launch, and those of them other than the first.
  int clickScreenTimes = 0;
  int ShowAddBallTimes = 0;
  // A ball was dropped in this run.
  bool isUseBall = false;

  // --- bonus time (MainGameUIBonusTime.cpp) ---
  static constexpr int MaxTimeMax = 30;
  static constexpr int ImageNumSliderMax = 3;
  // Seconds left of bonus time: 30 outside it.
  int maxTime = MaxTimeMax;
  // The meter bar (steps / 3, or seconds left / 30 in bonus time) and its "n/3" text.
  platform::Ref<platform::Image> imagenumslider_img;
  platform::Ref<platform::Text> numtxt_txtpro;
  // The bonus panel shown in place of the slot machine, the pot on it and the seconds left.
  platform::Ref<platform::GameObject> jiLi;
  platform::Ref<platform::Text> num_txt;
  platform::Ref<platform::Text> Time_txt;
  // The rainbow banner ("bonus_time" / "times_up") and the fountain.
  platform::Ref<platform::SkeletonGraphic> CaiHong_sp;
  platform::Ref<platform::SkeletonGraphic> Penshui_sp;
  // Stand-in for the hub's award wheel at bonus time's end (tests); unset, the wheel shows the pot.
  static inline std::function<void(int32_t pot)> bonusAwardWheel;
  // The gift box that flies for the given seconds; unset, no box flies (logged once).
  static inline std::function<void(float seconds)> bonusGiftBox;

  // Moves the bonus meter on by `num` rainbows; the third step starts bonus time.
  void SliderUpdate(int num);
  int sliderProgress() const;
  // Writes the bonus pot on the panel.
  void SetTextVanle(int32_t num);
  // Bonus times started in this run.
  int bonusTimesStarted() const { return bonusTimesStarted_; }
  // The current phase, for tests and the summary: filling, starting, counting, ending.
  enum class BonusPhase { Filling, Starting, Counting, Ending };
  BonusPhase bonusPhase() const { return bonusPhase_; }

  // Blocks rays and shows at once.
  void Show();
  // Lets rays through and fades out in 0.3 s.
  void Hide();
  // `cg`, taken from the object on first use: a panel that starts inactive has not woken yet.
  platform::CanvasGroup* Cg();

  // The form of the add-ball dialog offered for a tap with no balls.
  struct AddBallOffer {
    bool isSuperGift = false;
    bool isPresentBall = false;
    bool sendsEvent = false;
  };
  // Advances the empty-tap counters and says which form this tap offers: the super gift on the
  // first empty tap since launch and every third after it, else the present-ball form when today's
  // count of offers becomes 1, 2, 4, 6 or 8, else the plain form.
  AddBallOffer OfferForEmptyTap();

  // Drops one ball at the pointer's x, paid from the stock, or offers balls when the stock is empty.
  void DropBall();
  // Today's ball count; the small cash-out tip on the 30th, 90th and 150th.
  void CalTodayUseBallCount();
  void UpdateBall(M_Event& e);
  void UpdateAddBallCd(M_Event& e);

  // Pop the cash-out tip bubbles when the balance has passed the next step (500000 coins, or ten
  // dollars once the first big gift is taken) while the rewards gate is open.
  void ShowCoinCashOutTip();
  void ShowMoneyCashOutTip();

  // Side-button handlers (bound when the scene starts; public for the scene and tests).
  void OnPlusClick();
  void OnPowerBallClick();
  void OnRedeemClick();
  void OnMoreClick();
  void OnFruitClick();
  void OnNiuDanClick();

  // The world x of the pointer that last touched the board; 0 when there is none.
  static float PointerWorldX();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  // --- bonus time (MainGameUIBonusTime.cpp) ---
  void InitSlider();
  void WireBonusTime();
  void UnwireBonusTime();
  void StartBonusTime();
  void BonusStartLanded();
  void Wave();
  void WriteSliderText();
  platform::Routine StartCountDown();
  platform::Routine SlotShow(bool IsShow);
  platform::Routine TimeUp();
  // Runs `fn` after `seconds` of real time, dropped with this screen.
  void RealDelay(float seconds, std::function<void()> fn);
  int bonusTimesStarted_ = 0;
  BonusPhase bonusPhase_ = BonusPhase::Filling;
  platform::Routine FirstGuide();
  void WriteBall();
  void BindClick(platform::Button* button, void (MainGameUI::*handler)());
  void PopTip(platform::GameObject* tip);
  // The first UI skeleton on the redeem button or among its children.
  platform::SkeletonGraphic* RedeemHint() const;
  bool subscribed_ = false;
};

}  // namespace Plonq
