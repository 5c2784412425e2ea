/*
 * Gives each animatable type the same add, subtract and scale operations, so Lerp and Tweener are
 * written once for all of them. Tweener also uses them directly to offset relative ends and
 * incremental loops.
 */
#pragma once
#include <concepts>

#include "platform/engine/Math.h"

namespace platform {

// The value types a tween can animate.
template <class V>
concept TweenValue = std::same_as<V, float> || std::same_as<V, double> || std::same_as<V, Vec2> ||
    std::same_as<V, Vec3> || std::same_as<V, Color>;

namespace tweenmath {
inline float Add(float a, float b) { return a + b; }
inline double Add(double a, double b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

inline float Sub(float a, float b) { return a - b; }
inline double Sub(double a, double b) { return a - b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
// Channels are not clamped, since a difference may well be negative.
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

inline float Scale(float a, float s) { return a * s; }
inline double Scale(double a, float s) { return a * s; }
inline Vec2 Scale(Vec2 a, float s) { return a * s; }
inline Vec3 Scale(Vec3 a, float s) { return a * s; }
inline Color Scale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

template <TweenValue V>
V Lerp(const V& a, const V& b, float t) {
  // t is not clamped, so an overshooting ease passes the end: Lerp(2, 6, 1.5) gives 8. The
  // overloads must stay declared above, as argument-dependent lookup does not search tweenmath.
  return Add(a, Scale(Sub(b, a), t));
}
}  // namespace tweenmath

}  // namespace platform
