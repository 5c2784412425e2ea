#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace platform

namespace Plonq {

// The board's background: cross-fades between its normal look and its bonus-time look.
class BgCtr : public platform::Behaviour {
 public:
  // Bonus look: the background, the side decorations and side sprites, two foreground sprites and
  // the rainbow.
  platform::Ref<platform::SpriteRenderer> Bg_1;
  platform::Ref<platform::GameObject> right_sp;
  platform::Ref<platform::GameObject> left_sp;
  platform::Ref<platform::SpriteRenderer> rightji_tr;
  platform::Ref<platform::SpriteRenderer> leftji_tr;
  platform::Ref<platform::SpriteRenderer> caocong1_1;
  platform::Ref<platform::SpriteRenderer> caocong2_1;
  platform::Ref<platform::SkeletonAnimation> caiHong_tr;
  // Normal look: three foreground sprites, and one that fades out during bonus time.
  platform::Ref<platform::SpriteRenderer> caocong1;
  platform::Ref<platform::SpriteRenderer> caocong2;
  platform::Ref<platform::SpriteRenderer> qiu;
  platform::Ref<platform::SpriteRenderer> Shan;

  // Colour tweens take this long.
  static constexpr float kFade = 1;

  void SetJiLi();
  void EndJiLi();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Plonq
