/*
 * Plays a short value pop-up as one animation on the node. ShowText writes the label, starts the
 * node at zero alpha and zero scale, and keeps the new play's handle in play_. StopTweens,
 * PauseTweens and ResumeTweens pass that handle to the animator and then call the Node versions,
 * so the pop-up and the node's own tweens stop and pause together.
 */
#include "board/HitValueTip.h"

#include "helpers/zell/Components.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Scale.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Zell::Application::Element {

// Gives an empty binding for a null node or one with none of the four components.
platform::QuickBinding<float> FadeBinding(Node* node) {
  if (!node) return {};
  const Components& c = node->GetComponents();
  if (auto* group = c.opacityGroup.get()) return platform::quick::Alpha(group);
  if (auto* sprite = c.spriteRenderer.get()) return platform::quick::Alpha(sprite);
  if (auto* image = c.imageRenderer.get()) return platform::quick::Alpha(image);
  if (auto* text = c.text.get()) return platform::quick::Alpha(text);
  return {};
}

void HitValueTip::OnStart() {
  if (!txtNum) txtNum = GetComponent<platform::Text>();
}

void HitValueTip::SetColor(platform::Color color) {
  if (platform::Text* label = txtNum.get()) label->setColor(color);
}

void HitValueTip::ShowText(const std::string& str) {
  if (platform::Text* label = txtNum.get()) label->setText(str);
  Create(true);
  Node_Color::SetFade(this, 0);
  Node_Scale::SetScale(this, 0.0);

  platform::QuickAnimator* animator = platform::QuickAnimator::Get();
  if (!animator) return;
  // A tip shown again in mid-pop has to drop its earlier play, or that play's hide at 0.9 s would
  // cut the new text short.
  animator->Stop(play_);
  // Grow over 0.5 s; fade in over 0.3 s, hold 0.3 s, fade out over 0.3 s and hide; after 0.1 s,
  // rise 100 units over 0.7 s.
  const platform::Ease ease = platform::Easing::Default();
  const platform::QuickBinding<float> fade = FadeBinding(this);
  platform::QuickAnimation pop;
  // Start times count from the beginning of the play, not from the track before: the fade-out
  // starts at 0.6 and lasts 0.3, so it ends at 0.9, when the hide runs. Move both together.
  pop.To(platform::quick::LocalScale(transform()), platform::Vec3{1, 1, 1}, 0, 0.5, ease)
      .To(fade, 1, 0, 0.3, platform::Ease::InSine)
      .To(fade, 0, 0.6, 0.3, ease)
      .By(platform::quick::LocalPosition(transform()), platform::Vec3{0, 100, 0}, 0.1, 0.7,
          platform::Ease::OutSine)
      .At(0.9, [this] { Destroy(true); });
  play_ = animator->Play(*this, std::move(pop));
}

void HitValueTip::StopTweens(bool reset) {
  if (play_)
    if (platform::QuickAnimator* animator = platform::QuickAnimator::Find()) animator->Stop(play_);
  // Zero means no play is held, so a second stop skips the animator.
  play_ = 0;
  Node::StopTweens(reset);
}

void HitValueTip::PauseTweens() {
  if (platform::QuickAnimator* animator = platform::QuickAnimator::Find()) animator->Pause(play_, true);
  Node::PauseTweens();
}

void HitValueTip::ResumeTweens() {
  if (platform::QuickAnimator* animator = platform::QuickAnimator::Find()) animator->Pause(play_, false);
  Node::ResumeTweens();
}

}  // namespace Zell::Application::Element
