#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// The cover shown while the game starts. Nothing loads behind it: the bar fills from 0 to 1 in 2 s,
// then the screen scales up and fades out, and its object goes inactive, which is the moment other
// parts (the first ad loads, the board's first guide) wait for.
class LoadingUI : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> img_value;  // the filled bar, with a child "Light" that spins
  platform::Ref<platform::Text> txt_value;   // the percentage
  platform::Ref<platform::Text> txt_v;       // the version
  platform::Ref<platform::Text> txt_i;       // the platform line
  bool isCloseLoading = false;

  // Fills the bar to 1 in `dua` seconds and closes when it is full.
  void SetProgressFull(float dua);
  // The closing animation; runs at most once per run.
  void Close();
  // Tweens the fill to `progress` / 100 in 0.1 s.
  void SetProgress(float progress);
  void Show();

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  platform::CanvasGroup* Group() const;
};

}  // namespace Plonq
