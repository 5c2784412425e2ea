/*
 * Builds tweens that read and write one property of a component through its own accessors. Each
 * concept checks for a getter and setter pair, and each DO function wraps that pair in two lambdas
 * and passes them to Tweens::Make with the end value, the duration and the component as target. A
 * null component is logged and yields an empty TweenRef. Single-channel tweens write back the rest
 * of the value as they find it, so tweens of different channels can share a component. The shake
 * differs in replacing the tween's evaluator with one that samples a prepared track.
 */
#pragma once
#include <concepts>
#include <memory>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/TweenRef.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/Vibration.h"

namespace platform {

// Shortcuts for any component with the right accessors (sprites, UI
// graphics, canvas groups, rect transforms, cameras), matched by shape so
// this library needs none of their headers. The target of each tween is the
// component itself.

template <class T>
concept ColorTweenable = std::derived_from<T, Object> && requires(T& c, Color col) {
  { c.color() } -> std::convertible_to<Color>;
  // The setter only has to compile with this argument; its return type does not matter. The getter
  // may return anything convertible, such as a const reference.
  c.setColor(col);
};
template <class T>
concept AlphaTweenable = std::derived_from<T, Object> && requires(T& c, float a) {
  { c.alpha() } -> std::convertible_to<float>;
  c.setAlpha(a);
};
template <class T>
concept FillTweenable = std::derived_from<T, Object> && requires(T& c, float f) {
  { c.fillAmount() } -> std::convertible_to<float>;
  c.setFillAmount(f);
};
template <class T>
concept AnchorTweenable = std::derived_from<T, Object> && requires(T& c, Vec2 v) {
  { c.anchoredPosition() } -> std::convertible_to<Vec2>;
  c.setAnchoredPosition(v);
};
template <class T>
concept SizeDeltaTweenable = std::derived_from<T, Object> && requires(T& c, Vec2 v) {
  { c.sizeDelta() } -> std::convertible_to<Vec2>;
  c.setSizeDelta(v);
};
template <class T>
concept ShakeOffsetTweenable = std::derived_from<T, Object> && requires(T& c, Vec2 v) {
  { c.shakeOffset() } -> std::convertible_to<Vec2>;
  c.setShakeOffset(v);
};

namespace detail {
// Takes a void pointer so that one plain function serves every component type; what names the
// calling shortcut in the log.
inline bool TweenTargetPresent(const void* p, const char* what) {
  if (!p) Log::Warning(std::string("tween: ") + what + " on a null component is ignored");
  return p != nullptr;
}
}  // namespace detail

// Alpha of a group (CanvasGroup).
template <AlphaTweenable T>
TweenRef DOFade(T* c, float alpha, float duration) {
  if (!detail::TweenTargetPresent(c, "DOFade")) return {};
  // The lambdas hold the raw component pointer and do not keep it alive; the component is also
  // passed as the tween's target. The cast settles the getter's result as float even if alpha()
  // returns some other convertible type.
  return TweenRef(Tweens::Make<float>([c] { return static_cast<float>(c->alpha()); },
                                      [c](float a) { c->setAlpha(a); }, alpha, duration, c));
}

// Alpha of a colour (sprites, images, texts); the colour channels are left
// to whatever else changes them.
template <ColorTweenable T>
requires(!AlphaTweenable<T>) TweenRef DOFade(T* c, float alpha, float duration) {
  // The requires clause keeps the two DOFade overloads apart: a component with both alpha and
  // colour accessors takes the first one. Without it such a call would be ambiguous, as neither
  // concept includes the other.
  if (!detail::TweenTargetPresent(c, "DOFade")) return {};
  return TweenRef(Tweens::Make<float>([c] { return static_cast<Color>(c->color()).a; },
                                      [c](float a) {
                                        // The colour is read again on each write, not captured
                                        // once, so a change made to the other channels meanwhile
                                        // survives.
                                        Color col = c->color();
                                        col.a = a;
                                        c->setColor(col);
                                      },
                                      alpha, duration, c));
}

template <ColorTweenable T>
TweenRef DOColor(T* c, Color end, float duration) {
  if (!detail::TweenTargetPresent(c, "DOColor")) return {};
  // Writes the whole colour, alpha included. A colour-based DOFade on the same component therefore
  // competes with it for alpha, and the later write wins.
  return TweenRef(Tweens::Make<Color>([c] { return static_cast<Color>(c->color()); },
                                      [c](Color v) { c->setColor(v); }, end, duration, c));
}

template <FillTweenable T>
TweenRef DOFillAmount(T* c, float end, float duration) {
  if (!detail::TweenTargetPresent(c, "DOFillAmount")) return {};
  // The end value is passed on as given; nothing here limits it to a range.
  return TweenRef(Tweens::Make<float>([c] { return static_cast<float>(c->fillAmount()); },
                                      [c](float v) { c->setFillAmount(v); }, end, duration, c));
}

template <AnchorTweenable T>
TweenRef DOAnchorPos(T* c, Vec2 end, float duration) {
  if (!detail::TweenTargetPresent(c, "DOAnchorPos")) return {};
  // Drives both axes at once, so it overwrites what DOAnchorPosX or DOAnchorPosY wrote before it.
  return TweenRef(Tweens::Make<Vec2>([c] { return static_cast<Vec2>(c->anchoredPosition()); },
                                     [c](Vec2 v) { c->setAnchoredPosition(v); }, end, duration, c));
}

template <AnchorTweenable T>
TweenRef DOAnchorPosX(T* c, float end, float duration) {
  if (!detail::TweenTargetPresent(c, "DOAnchorPosX")) return {};
  return TweenRef(Tweens::Make<float>([c] { return static_cast<Vec2>(c->anchoredPosition()).x; },
                                      [c](float v) {
                                        // Takes the current y on each write. With the anchor at
                                        // (10, 20) and an end of 50, x moves from 10 to 50 while y
                                        // stays free for a DOAnchorPosY running alongside.
                                        Vec2 p = c->anchoredPosition();
                                        p.x = v;
                                        c->setAnchoredPosition(p);
                                      },
                                      end, duration, c));
}

template <AnchorTweenable T>
TweenRef DOAnchorPosY(T* c, float end, float duration) {
  if (!detail::TweenTargetPresent(c, "DOAnchorPosY")) return {};
  return TweenRef(Tweens::Make<float>([c] { return static_cast<Vec2>(c->anchoredPosition()).y; },
                                      [c](float v) {
                                        // Mirrors DOAnchorPosX: x is read fresh and written back
                                        // unchanged.
                                        Vec2 p = c->anchoredPosition();
                                        p.y = v;
                                        c->setAnchoredPosition(p);
                                      },
                                      end, duration, c));
}

template <SizeDeltaTweenable T>
TweenRef DOSizeDelta(T* c, Vec2 end, float duration) {
  if (!detail::TweenTargetPresent(c, "DOSizeDelta")) return {};
  return TweenRef(Tweens::Make<Vec2>([c] { return static_cast<Vec2>(c->sizeDelta()); },
                                     [c](Vec2 v) { c->setSizeDelta(v); }, end, duration, c));
}

// Camera shake: moves the shake offset around where it was and back.
template <ShakeOffsetTweenable T>
TweenRef DOShakePosition(T* c, float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true) {
  if (!detail::TweenTargetPresent(c, "DOShakePosition")) return {};
  // The zero end value is a placeholder; the start hook below replaces it.
  auto tw = Tweens::Make<Vec2>([c] { return static_cast<Vec2>(c->shakeOffset()); },
                               [c](Vec2 v) { c->setShakeOffset(v); }, Vec2{}, duration, c);
  // The tween is configured through the pointer below, so a null result has to leave here.
  if (!tw) return {};
  // Shared by the two lambdas: the start hook fills the track and the evaluator reads it, so it
  // lives as long as either of them.
  auto track = std::make_shared<std::vector<Vec3>>();
  // The eased value serves as the position in the track, so any other ease would play the shake at
  // an uneven pace.
  tw->SetEase(Ease::Linear);
  // Parameters are captured by value because the hook runs after this function's arguments may be
  // gone. Each run of the hook builds a new track in place of the old one.
  tw->setStartHook([=](Vec2& start, Vec2& end, bool) {
    *track = Vibration::Shake(duration, strength, vibrato, randomness, fadeOut);
    // The shake has no destination of its own, so the tween ends where it started.
    end = start;
  });
  // Samples are offsets added to the start value: a component resting at (1, 0) shakes around (1,
  // 0), not around the origin. The end argument is ignored.
  tw->setEvaluator(
      [track](const Vec2& start, const Vec2&, float e) { return start + Vibration::Sample(*track, e).xy(); });
  return TweenRef(tw);
}

template <ShakeOffsetTweenable T>
TweenRef DOShakePosition(T* c, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true) {
  // Uses the same strength on both axes, so 3 becomes (3, 3). A call that leaves strength out
  // lands here, since the Vec2 overload has no default for it.
  return DOShakePosition(c, duration, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}

}  // namespace platform
