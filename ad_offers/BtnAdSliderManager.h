#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/SequenceRef.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Plonq {

// The sliding money button on the board: a hole that pays it slides it in, it offers the money
// dialog for 30 s with a running countdown, then slides out again.
class BtnAdSliderManager : public platform::Behaviour {
 public:
  static inline BtnAdSliderManager* ins = nullptr;
  static BtnAdSliderManager* Ins() { return ins; }
  // The money icon that flies into the button.
  static constexpr const char* FlyMoneyAddress = "Common/flyMoney";

  // Anchored x of the hidden place (the scene may set it) and of the shown place, read on wake.
  float endPosX = 700;
  float startPosX = 0;
  platform::Vec2 thisPos{};
  float maxTime = 30;
  float thisTime = 30;

  platform::Ref<platform::RectTransform> thisTrs;
  platform::Ref<platform::Button> thisBtn;
  platform::Ref<platform::GameObject> Shadow;
  platform::Ref<platform::Image> Progress;
  platform::Ref<platform::GameObject> Light;
  platform::Ref<platform::Text> TxtCountDown;
  // A tap opens the money dialog.
  bool isClisk = false;

  // The slide out, the slide in and the countdown; each is rebuilt when it plays, the one it
  // replaces killed first, so two slides never pull the button at once.
  platform::SequenceRef startSequence;
  platform::SequenceRef endSequence;
  platform::SequenceRef progressSequence;

  // Slides in and starts the offer.
  void Open();
  // Flies a money icon from the screen point `pos` up by `posY` and into the button.
  void FruitMove(platform::Vec3 pos, float posY, float posY2);
  void ThisBtnOnClick();
  void ProgressStart();

  // "29s:512ms": whole seconds, then the thousandths of the fraction.
  static std::string CountDownText(double seconds);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayStart();
  void PlayEnd();
  void KillSlides();
};

}  // namespace Plonq
