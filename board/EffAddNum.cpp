/*
 * Shows a short text that fades in, rises and fades out as a single play on the shared quick
 * animator. ShowText resets the node and starts the play, whose id is kept in `play_`. The node's
 * own tween calls are overridden to act on that play too, because it runs outside the node's
 * chains.
 */
#include "board/EffAddNum.h"

#include "board/HitValueTip.h"
#include "helpers/zell/Components.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Easing.h"
#include "platform/tween/QuickAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Zell::Application::Element {
namespace {
// The anchored position of a UI node (its z from the Transform), as the node library's move takes it.
platform::QuickBinding<platform::Vec3> AnchoredPosition(platform::RectTransform* rect) {
  if (!rect) return {};
  // The accessors get the object back as void*, so the pointer stored here must be a
  // RectTransform* and nothing else.
  return {rect,
          [](void* o) {
            auto* r = static_cast<platform::RectTransform*>(o);
            return platform::Vec3(r->anchoredPosition(), r->transform().localPosition().z);
          },
          [](void* o, platform::Vec3 v) {
            auto* r = static_cast<platform::RectTransform*>(o);
            const platform::Vec3 local = r->transform().localPosition();
            // Setting z also rewrites x and y, so it comes before the anchored position, and only
            // when z differs.
            if (local.z != v.z) r->transform().setLocalPosition({local.x, local.y, v.z});
            r->setAnchoredPosition(v.xy());
          }};
}
}  // namespace

void EffAddNum::OnStart() {
  if (!txtNum) txtNum = GetComponent<platform::Text>();
}

void EffAddNum::SetColor(platform::Color color) {
  if (platform::Text* label = txtNum.get()) label->setColor(color);
}

void EffAddNum::ShowText(const std::string& str) {
  if (platform::Text* label = txtNum.get()) label->setText(str);
  Create(true);
  Node_Color::SetFade(this, 0);
  Node_Position::SetPosition(this, 0.0, -110.0);

  platform::QuickAnimator* animator = platform::QuickAnimator::Get();
  if (!animator) return;
  // A node shown again before its last play ended would otherwise have two plays writing its fade
  // and position.
  animator->Stop(play_);
  // Fade in to 0.8 over 0.2 s, out over 0.8 s and hide; meanwhile rise to -50 over 0.5 s.
  const platform::Ease ease = platform::Easing::Default();
  const platform::QuickBinding<float> fade = FadeBinding(this);
  platform::QuickAnimation rise;
  rise.To(fade, 0.8f, 0, 0.2, platform::Ease::InSine).To(fade, 0, 0.2, 0.8, ease);
  const platform::Vec3 end{0, -50, 0};
  // A UI node moves by its anchored position, others by local position. Either way y goes from
  // -110 to -50 in the first half second and then holds while the fade goes on.
  if (auto* rect = GetComponents().uiRect.get())
    rise.To(AnchoredPosition(rect), end, 0, 0.5, platform::Ease::OutSine);
  else
    rise.To(platform::quick::LocalPosition(transform()), end, 0, 0.5, platform::Ease::OutSine);
  // Fires as the fade ends (0.2 + 0.8 s). It holds a bare `this`, so the play must be stopped
  // before the node is freed.
  rise.At(1.0, [this] { Destroy(true); });
  play_ = animator->Play(*this, std::move(rise));
}

void EffAddNum::StopTweens(bool reset) {
  if (play_)
    if (platform::QuickAnimator* animator = platform::QuickAnimator::Find()) animator->Stop(play_);
  // Forgets the id so a later call does not act on a finished play.
  play_ = 0;
  Node::StopTweens(reset);
}

void EffAddNum::PauseTweens() {
  if (platform::QuickAnimator* animator = platform::QuickAnimator::Find()) animator->Pause(play_, true);
  Node::PauseTweens();
}

void EffAddNum::ResumeTweens() {
  if (platform::QuickAnimator* animator = platform::QuickAnimator::Find()) animator->Pause(play_, false);
  Node::ResumeTweens();
}

}  // namespace Zell::Application::Element
