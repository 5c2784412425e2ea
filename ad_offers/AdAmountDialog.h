#pragma once
#include <string>

#include "ad_offers/RewardDialog.h"
#include "platform/engine/Routine.h"
#include "platform/timer/Timer.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// What the coin and money dialogs share: a fixed amount offered for a rewarded video, a spinner that
// waits up to 3 s for one, close buttons that appear 2 s after the opening, and the big-money flag
// that keeps other reward dialogs away while the dialog is up. The get button stays locked from its
// tap until the video's outcome, so one video pays once.
class AdAmountDialog : public RewardDialog {
 public:
  static constexpr int kSpinnerLoops = 6;
  static constexpr float kSpinnerLoopSeconds = 0.5f;
  static constexpr float kCloseButtonsDelay = 2.0f;
  static constexpr float kCloseAfterPay = 0.5f;

  // Coins, or money in thousandths of a dollar.
  int addNum = 0;

  platform::Ref<platform::Button> btn_close;
  platform::Ref<platform::Button> btn_get;
  platform::Ref<platform::Button> btnNothanks;
  platform::Ref<platform::GameObject> loadingImage;
  platform::Ref<platform::Image> Mask;
  platform::Ref<platform::GameObject> transLight;
  platform::Ref<platform::Text> txtAddNum;

  // A claim of this opening is under way (spinner, video or payment): further get taps are ignored.
  bool busy = false;
  // Claims paid in this run (the headless summary reports them).
  int payouts = 0;
  // This opening has paid: a further outcome (a duplicated handler) pays nothing.
  bool paid = false;

  virtual void OnBtnGet();
  virtual void CloseBtnEvent() = 0;
  // When active: releases the ad button's countdown and closes with the panel fade.
  virtual void Close();
  virtual void AdComplete(const std::string& from) = 0;
  virtual void AdError(const std::string& from);

  void StartLoadingSetting(bool isNormal);
  void EndLoadingSetting(bool isNormal);
  void LockAllBtn();
  void UnLockAllBtn();

  // The video's placement, an attribution event name.
  virtual std::string Placement() const = 0;
  // True once the close buttons are shown again after the opening.
  bool CloseButtonsShown() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Hides both close buttons and shows them again 2 s after this opening; a timer of an earlier
  // opening is dropped, so a quick reopening keeps them hidden for its own 2 s.
  void HideCloseButtonsForAWhile();
  void ShowCloseButtons(bool on);
  void CancelCloseButtonsTimer();
  void RemoveHandlers();
  // Runs `then` 0.5 s later unless the dialog has gone meanwhile.
  void AfterPay(std::function<void()> then);
  static void Click();

 private:
  platform::Routine Spinner();
  void Subscribe();

  int completeId_ = 0;
  int errorId_ = 0;
  platform::RoutineHandle spinner_;
  platform::TimerHandle closeButtonsTimer_;
  platform::TimerHandle payTimer_;
};

}  // namespace Plonq
