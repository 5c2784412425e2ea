#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenRef.h"

namespace platform {

class Transform;

enum class RotateMode {
  Fast,           // the shortest way to the end angle
  FastBeyond360,  // the full amount: 720 turns twice
};

// Tween shortcuts on a transform. The target of each is the transform's
// GameObject, so Tweens::Kill(gameObject) (or Kill(transform)) stops them
// and destroying the object ends them silently. Vec2 overloads keep z.

TweenRef DOMove(Transform& t, Vec3 end, float duration);
TweenRef DOMove(Transform& t, Vec2 end, float duration);
TweenRef DOMoveX(Transform& t, float end, float duration);
TweenRef DOMoveY(Transform& t, float end, float duration);
TweenRef DOLocalMove(Transform& t, Vec3 end, float duration);
TweenRef DOLocalMove(Transform& t, Vec2 end, float duration);
TweenRef DOLocalMoveX(Transform& t, float end, float duration);
TweenRef DOLocalMoveY(Transform& t, float end, float duration);
// Moves by `by` in world space, adding up with other blendable moves that
// run at the same time.
TweenRef DOBlendableMoveBy(Transform& t, Vec3 by, float duration);
TweenRef DOBlendableLocalMoveBy(Transform& t, Vec3 by, float duration);

// Local scale.
TweenRef DOScale(Transform& t, Vec3 end, float duration);
TweenRef DOScale(Transform& t, float end, float duration);
TweenRef DOBlendableScaleBy(Transform& t, Vec3 by, float duration);

// World and local rotation about z, in degrees.
TweenRef DORotate(Transform& t, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenRef DOLocalRotate(Transform& t, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Punches and shakes work on local values and end where they started; their
// ease is linear unless set otherwise (the swing is in the track).
TweenRef DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef DOPunchRotation(Transform& t, float punchDegrees, float duration, int vibrato = 10,
                         float elasticity = 1);
TweenRef DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
TweenRef DOShakePosition(Transform& t, float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                         bool fadeOut = true);

// Along a path from the current position through `points` (with
// SetRelative, points are offsets from the start).
TweenRef DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::CatmullRom);
TweenRef DOLocalPath(Transform& t, std::vector<Vec3> points, float duration,
                     PathType type = PathType::CatmullRom);

// To `end` in `numJumps` hops of `jumpPower` height (world units, up is +y).
TweenRef DOJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);
TweenRef DOLocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);

}  // namespace platform
