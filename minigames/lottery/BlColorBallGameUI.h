#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/TweenRef.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Plonq {

class M_AdController;
class M_CoinParitcle;
class PowerBallBarrageUI;

// The lottery screen over the drum: the play button with a free play every two hours, the ad button
// that ends the wait (at most ten a server day), the six number slots, the information panel, the
// guide steps, the cash-out tip and the way back to the board. Its per-frame check also drives the
// two badges on the board's lottery button, so it runs while the board is shown too.
class BlColorBallGameUI : public platform::Behaviour {
 public:
  static inline BlColorBallGameUI* ins = nullptr;
  static constexpr int dailyFreeMaxTimes = 10;
  static constexpr int kCooldownSeconds = 2 * 3600;

  platform::Ref<platform::CanvasGroup> cg;
  // Its first child is the pulsing face; its label is `playLabel`.
  platform::Ref<platform::Button> btnPlay;
  platform::Ref<platform::Text> playLabel;
  platform::Ref<platform::Button> btnBack;
  platform::Ref<platform::Button> btnFree;
  platform::Ref<platform::Button> btnBk;
  // The six number slots in winning-number order; each has a text child and a child "Pos".
  std::vector<platform::Ref<platform::Image>> ProgressBalls;
  // Templates (scene template names): the flying matched number and the effect on a matched slot.
  std::string ProgressAniBallPre;
  std::string winAniPref;
  // Template of the guide hand.
  std::string nodeGuide2;
  platform::Ref<platform::CanvasGroup> title;
  platform::Ref<M_CoinParitcle> coinParitcle;
  std::vector<platform::Ref<platform::GameObject>> guides;
  platform::Ref<platform::Button> btnInfo;
  platform::Ref<platform::Button> btnInfoContent;
  platform::Ref<platform::RectTransform> powerballTips;
  platform::Ref<platform::RectTransform> Triangle;
  std::vector<float> CashOutTipPivotX;
  std::vector<float> CashOutTipAnchoredPosX;
  std::vector<float> TriangleAnchoredPosX;
  platform::Ref<PowerBallBarrageUI> powerBallBarrageUI;

  bool btnInfoOpen = false;
  int index = 0;
  platform::TweenRef LightTn;

  void Show(bool autoRun);
  void Hide();
  // Starts a draw; refused (logged) while one runs or when every number is matched.
  void Run();
  void PlayProgressBallWinAni(std::function<void()> action);
  void ShowGuide();
  void ShowPowerBallCashOutTip();
  void UpdateProgressBallsUI();
  void UnLockPbBuryPoint();
  void TestCashOutTip();
  // A free play is ready.
  bool CanRun() const;
  // The play label for the time left, "Next free in <color=#FFFF00>HH:MM:SS</color>".
  static std::string CountdownLabel(double secondsLeft);
  // The daily ad count follows the server day: a new day starts it again from 0.
  void CheckAdFreeDay();

  // Button handlers (bound when the scene starts; public for tests).
  void OnPlayClick();
  void OnFreeClick();
  void OnBackClick();
  void OnBkClick();
  void OnInfoClick();

  // `cg`, taken from the object on first use.
  platform::CanvasGroup* Cg();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Routine DailyAdCheck();
  platform::Routine WaitForLottery();
  void ShowTipAt(int step);
  void OnAdDone(bool complete);
  platform::Transform* BoardBadge(const char* name);
  void SetPlayLabel(const std::string& text);
  void WriteSlotNumbers();

  int adCompleteId_ = 0;
  int adErrorId_ = 0;
  bool adPending_ = false;
  platform::Ref<M_AdController> ads_;
  // The ready state (ad button away, badges up) has been shown since the free play came back.
  bool readyShown_ = false;
  bool badgesLooked_ = false;
  bool slotsWritten_ = false;
  platform::Ref<platform::GameObject> badgeTips_;
  platform::Ref<platform::GameObject> badgeLight_;
  std::string label_;
};

}  // namespace Plonq
