#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class RectTransform;
class Timer;
}  // namespace platform

namespace Plonq {

enum class SlotsType : int;
class BallController;

// The ball collector on the main screen: up to 50 balls, emptied by the fire button into the three
// pipes of the bottom holes. The first fire is free, later ones need a rewarded video.
class CollectBallUI : public platform::Behaviour {
 public:
  static inline CollectBallUI* ins = nullptr;
  static constexpr int maxCountInventory = 50;

  // Balls in the collector; set by the scene, kept in 0..50 by UpdateUI.
  int collectBallCount = 0;
  bool isArriveMax = false;

  platform::Ref<platform::Button> fireBtn;
  platform::Ref<platform::Image> fireBtnImg;
  // The button's animation frames; frame 0 is its resting look.
  std::vector<std::string> fireBtnSprites;
  // Shown while a video is awaited.
  std::string emptyBtnSpr;
  platform::Ref<platform::Image> processBar;
  platform::Ref<platform::Text> processText;
  // The shine that sweeps over the bar, the spinner and the pointing hand.
  platform::Ref<platform::RectTransform> moveProcessBar;
  platform::Ref<platform::GameObject> loadingImage;
  platform::Ref<platform::GameObject> GuideHand;
  float moveProcessBarStartX = 0;
  float moveProcessBarRectWidth = 0;
  bool isShowGuideHand = false;

  // What fills the collector: a white ball caught by a hole showing one of these rewards adds one.
  // Scene data; empty, nothing fills it.
  std::vector<SlotsType> fillTypes;

  // Adds one ball.
  void ChangeProcessBar();
  // A hole caught `ball` while showing `type`.
  void OnHoleCatch(SlotsType type, const BallController* ball);
  void FireBtnEvent();
  void SwitchFireBtn(bool isOpen);
  void UpdateUI();

  void BarMoveAni();
  void ShowGuide();
  void CloseGuideHand();
  void InvokeShowGuideHand();
  void ShowOnceFireBtnAni(std::function<void()> action);
  void StopOnceFireBtnAni();
  void ShowRepetitiveFireBtnAni();
  void StopRepetitiveFireBtnAni();
  void StartLoadingSetting();
  void EndLoadingSetting();

  // A video is being awaited (spinner turning or the ad showing): the button takes no second tap.
  bool waitingForVideo() const { return waitingForVideo_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetFrame(size_t index);
  void AskVideo();
  void CompleteFire();
  void RemoveAdHandlers();
  platform::Routine OnceFireBtnAni(std::function<void()> action);
  platform::Routine RepetitiveFireBtnAni();
  platform::Routine FireBtnPass();
  std::shared_ptr<platform::Timer> guideTimer_;
  platform::RoutineHandle onceAni_;
  platform::RoutineHandle repeatAni_;
  int okId_ = 0;
  int errId_ = 0;
  bool waitingForVideo_ = false;
  int spinnerTurns_ = 0;
  // The check at the end of each spinner turn.
  std::function<void()> onSpinnerTurn_;
};

}  // namespace Plonq
