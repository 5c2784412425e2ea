/*
 * Builds the tweens that move, scale and rotate a transform. The public functions choose world or
 * local space and go through a shared builder or straight to Make, which takes a getter, a setter
 * and an end value. Where plain interpolation is not enough, a start hook rewrites the end once
 * the start value is known, and an evaluator works out the value from the progress. What must last
 * between those calls, such as a path, an offset track or the last value applied, sits behind a
 * shared_ptr captured by the lambdas, one per tween.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/Vibration.h"

namespace platform {
namespace {

template <TweenValue V>
std::shared_ptr<Tweener<V>> Make(Transform& t, std::function<V()> get, std::function<void(V)> set, V end,
                                 float duration) {
  // The GameObject is the target because the getters and setters hold raw Transform pointers:
  // Tween::Step kills a tween whose target is gone before it gets to them.
  return Tweens::Make<V>(std::move(get), std::move(set), end, duration, &t.gameObject());
}

// World or local position of a transform.
struct Position {
  Transform* tr;
  bool local;
  Vec3 get() const { return local ? tr->localPosition() : tr->position(); }
  void set(Vec3 v) const {
    if (local)
      tr->setLocalPosition(v);
    else
      tr->setPosition(v);
  }
};

// A 2D end keeps the z (draw order) the object has when the tween starts.
void KeepZ(Vec3& start, Vec3& end, bool relative) {
  // The Vec2 overloads pass an end with z 0, so adding it to the start leaves z alone. An absolute
  // end has to take the start's z, or the object would drift to z 0.
  if (relative)
    end = start + end;
  else
    end.z = start.z;
}

TweenRef Move(Transform& t, Vec3 end, float d, bool local) {
  Position p{&t, local};
  return TweenRef(Make<Vec3>(
      t, [p] { return p.get(); }, [p](Vec3 v) { p.set(v); }, end, d));
}

TweenRef Move2(Transform& t, Vec2 end, float d, bool local) {
  Position p{&t, local};
  auto tw = Make<Vec3>(
      t, [p] { return p.get(); }, [p](Vec3 v) { p.set(v); }, Vec3(end, 0), d);
  // Make can return null, so hooks are set only on a real tween; a null one is still wrapped and
  // returned.
  if (tw) tw->setStartHook(KeepZ);
  return TweenRef(tw);
}

TweenRef MoveAxis(Transform& t, float end, float d, bool local, int axis) {
  Position p{&t, local};
  return TweenRef(Make<float>(
      t, [p, axis] { return axis == 0 ? p.get().x : p.get().y; },
      [p, axis](float v) {
        // Reads the whole position afresh on each step and replaces one component, so an x tween
        // and a y tween can run on the same transform together.
        Vec3 cur = p.get();
        (axis == 0 ? cur.x : cur.y) = v;
        p.set(cur);
      },
      end, d));
}

// Applies only the change since the last step, so several of these add up.
TweenRef BlendableMove(Transform& t, Vec3 by, float d, bool local) {
  Position p{&t, local};
  // Shared by the getter and the setter: the getter clears it and the setter keeps the last offset
  // applied in it.
  auto last = std::make_shared<Vec3>();
  return TweenRef(Make<Vec3>(
      t,
      [last] {
        *last = Vec3{};
        // The tween runs from zero to `by`, not between positions, so its value is the offset
        // covered so far.
        return Vec3{};
      },
      [p, last](Vec3 v) {
        // If the offset goes from 3 to 5, only 2 is added to wherever the object is now. Going
        // backwards, the difference is negative and takes the movement back.
        p.set(p.get() + (v - *last));
        *last = v;
      },
      by, d));
}

TweenRef Rotate(Transform& t, float end, float d, RotateMode mode, bool local) {
  Transform* tr = &t;
  auto tw = Make<float>(
      t, [tr, local] { return local ? tr->localRotation() : tr->rotation(); },
      [tr, local](float v) {
        if (local)
          tr->setLocalRotation(v);
        else
          tr->setRotation(v);
      },
      end, d);
  if (tw)
    tw->setStartHook([mode](float& start, float& e, bool relative) {
      // A relative end is a plain turn from the start, whatever the mode. Otherwise Fast turns the
      // end into the start plus the shortest difference: from 350 to 10 the end becomes 370, a
      // turn of 20 degrees. FastBeyond360 leaves the end as given.
      if (relative)
        e = start + e;
      else if (mode == RotateMode::Fast)
        e = start + mathf::DeltaAngle(start, e);
    });
  return TweenRef(tw);
}

// A value that follows an offset track around where it started.
template <TweenValue V>
void Track(const std::shared_ptr<Tweener<V>>& tw, std::function<std::vector<Vec3>()> makeTrack,
           std::function<V(const V&, Vec3)> apply) {
  if (!tw) return;
  // Empty until the start hook fills it, so the hook has to run before the evaluator samples it.
  auto track = std::make_shared<std::vector<Vec3>>();
  tw->SetEase(Ease::Linear);
  tw->setStartHook([track, makeTrack](V& start, V& end, bool) {
    *track = makeTrack();
    // The end passed to Make is dropped here, which is why the callers can pass zero.
    end = start;
  });
  // Each value is the start plus an offset, not a change to the current value, so anything else
  // writing the same property meanwhile is overwritten.
  tw->setEvaluator([track, apply](const V& start, const V&, float e) {
    return apply(start, Vibration::Sample(*track, e));
  });
}

TweenRef Path(Transform& t, std::vector<Vec3> points, float d, PathType type, bool local) {
  Position p{&t, local};
  // Read before `points` is moved into the hook below; the hook replaces this end once the start
  // is known.
  Vec3 last = points.empty() ? Vec3{} : points.back();
  auto tw = Make<Vec3>(
      t, [p] { return p.get(); }, [p](Vec3 v) { p.set(v); }, last, d);
  if (!tw) return {};
  auto path = std::make_shared<TweenPath>();
  tw->setStartHook([path, points = std::move(points), type](Vec3& start, Vec3& end, bool relative) {
    // The start is the first point, so an empty list still gives a path of one point, ending where
    // it began.
    std::vector<Vec3> all{start};
    // Relative points all count from the start, not from the point before: with start x 2, offsets
    // 3 and 4 become 5 and 6.
    for (Vec3 q : points) all.push_back(relative ? start + q : q);
    *path = TweenPath(all, type);
    end = all.back();
  });
  tw->setEvaluator([path](const Vec3&, const Vec3&, float e) { return path->Evaluate(e); });
  return TweenRef(tw);
}

TweenRef Jump(Transform& t, Vec3 end, float power, int jumps, float d, bool local) {
  Position p{&t, local};
  auto tw = Make<Vec3>(
      t, [p] { return p.get(); }, [p](Vec3 v) { p.set(v); }, end, d);
  if (!tw) return {};
  tw->SetEase(Ease::Linear);
  // Zero or negative jumps leave a straight move with no hop.
  const int n = std::max(0, jumps);
  tw->setEvaluator([power, n](const Vec3& s, const Vec3& e, float u) {
    Vec3 v = Vec3::Lerp(s, e, u);
    float k = std::clamp(u, 0.0f, 1.0f) * n;
    float f = k - std::floor(k);
    // f runs from 0 to 1 within each hop, and 4f(1-f) peaks at 1 halfway. With 2 jumps at u 0.25,
    // k is 0.5, so y is raised by the full power.
    if (u < 1) v.y += power * 4 * f * (1 - f);
    return v;
  });
  return TweenRef(tw);
}

}  // namespace

TweenRef DOMove(Transform& t, Vec3 end, float d) { return Move(t, end, d, false); }
TweenRef DOMove(Transform& t, Vec2 end, float d) { return Move2(t, end, d, false); }
TweenRef DOMoveX(Transform& t, float end, float d) { return MoveAxis(t, end, d, false, 0); }
TweenRef DOMoveY(Transform& t, float end, float d) { return MoveAxis(t, end, d, false, 1); }
TweenRef DOLocalMove(Transform& t, Vec3 end, float d) { return Move(t, end, d, true); }
TweenRef DOLocalMove(Transform& t, Vec2 end, float d) { return Move2(t, end, d, true); }
TweenRef DOLocalMoveX(Transform& t, float end, float d) { return MoveAxis(t, end, d, true, 0); }
TweenRef DOLocalMoveY(Transform& t, float end, float d) { return MoveAxis(t, end, d, true, 1); }
TweenRef DOBlendableMoveBy(Transform& t, Vec3 by, float d) { return BlendableMove(t, by, d, false); }
TweenRef DOBlendableLocalMoveBy(Transform& t, Vec3 by, float d) { return BlendableMove(t, by, d, true); }

TweenRef DOScale(Transform& t, Vec3 end, float d) {
  Transform* tr = &t;
  return TweenRef(Make<Vec3>(
      t, [tr] { return tr->localScale(); }, [tr](Vec3 v) { tr->setLocalScale(v); }, end, d));
}

// Sets z as well as x and y.
TweenRef DOScale(Transform& t, float end, float d) { return DOScale(t, Vec3{end, end, end}, d); }

TweenRef DOBlendableScaleBy(Transform& t, Vec3 by, float d) {
  Transform* tr = &t;
  auto last = std::make_shared<Vec3>();
  return TweenRef(Make<Vec3>(
      t,
      [last] {
        *last = Vec3{};
        return Vec3{};
      },
      [tr, last](Vec3 v) {
        // The change is added, not multiplied: `by` 0.5 on a scale of 2 ends at 2.5.
        tr->setLocalScale(tr->localScale() + (v - *last));
        *last = v;
      },
      by, d));
}

TweenRef DORotate(Transform& t, float end, float d, RotateMode mode) {
  return Rotate(t, end, d, mode, false);
}
TweenRef DOLocalRotate(Transform& t, float end, float d, RotateMode mode) {
  return Rotate(t, end, d, mode, true);
}

TweenRef DOPunchScale(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
  Transform* tr = &t;
  auto tw = Make<Vec3>(
      t, [tr] { return tr->localScale(); }, [tr](Vec3 v) { tr->setLocalScale(v); }, Vec3{}, d);
  Track<Vec3>(
      tw, [=] { return Vibration::Punch(punch, d, vibrato, elasticity); },
      [](const Vec3& s, Vec3 o) { return s + o; });
  return TweenRef(tw);
}

TweenRef DOPunchPosition(Transform& t, Vec3 punch, float d, int vibrato, float elasticity) {
  Position p{&t, true};
  auto tw = Make<Vec3>(
      t, [p] { return p.get(); }, [p](Vec3 v) { p.set(v); }, Vec3{}, d);
  Track<Vec3>(
      tw, [=] { return Vibration::Punch(punch, d, vibrato, elasticity); },
      [](const Vec3& s, Vec3 o) { return s + o; });
  return TweenRef(tw);
}

TweenRef DOPunchRotation(Transform& t, float punchDegrees, float d, int vibrato, float elasticity) {
  Transform* tr = &t;
  auto tw = Make<float>(
      t, [tr] { return tr->localRotation(); }, [tr](float v) { tr->setLocalRotation(v); }, 0.0f, d);
  Track<float>(
      tw,
      [=] {
        // The angle travels in the x of a vector, and the lambda below reads only x back.
        return Vibration::Punch({punchDegrees, 0, 0}, d, vibrato, elasticity);
      },
      [](const float& s, Vec3 o) { return s + o.x; });
  return TweenRef(tw);
}

TweenRef DOShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakePosition(t, d, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}

TweenRef DOShakePosition(Transform& t, float d, Vec2 strength, int vibrato, float randomness, bool fadeOut) {
  Position p{&t, true};
  auto tw = Make<Vec3>(
      t, [p] { return p.get(); }, [p](Vec3 v) { p.set(v); }, Vec3{}, d);
  Track<Vec3>(
      tw, [=] { return Vibration::Shake(d, strength, vibrato, randomness, fadeOut); },
      [](const Vec3& s, Vec3 o) { return s + o; });
  return TweenRef(tw);
}

TweenRef DOPath(Transform& t, std::vector<Vec3> points, float d, PathType type) {
  return Path(t, std::move(points), d, type, false);
}
TweenRef DOLocalPath(Transform& t, std::vector<Vec3> points, float d, PathType type) {
  return Path(t, std::move(points), d, type, true);
}

TweenRef DOJump(Transform& t, Vec3 end, float power, int jumps, float d) {
  return Jump(t, end, power, jumps, d, false);
}
TweenRef DOLocalJump(Transform& t, Vec3 end, float power, int jumps, float d) {
  return Jump(t, end, power, jumps, d, true);
}

}  // namespace platform
