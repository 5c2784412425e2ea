/*
 * Ends tweens in several ways, by target, id, handle, callback or destruction of the target, and
 * checks where the values stop and which callbacks ran. Tweens are started on two scene objects or
 * on plain floats, and the fixture's Steps moves them on. Callbacks count into locals of the test
 * by reference, so the counters have to outlive the tweens. The rule behind most cases is that a
 * tween which has ended writes no more values and reports its end at most once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

class Marker : public Behaviour {
 public:
  float value = 0;
};

struct Calls {
  int completes = 0, kills = 0, updates = 0;
};

// One second and linear, so the position is proportional to the steps taken: 15 of 60 steps
// towards 2 give 0.5. The counters are held by reference until the tween ends.
TweenRef Counted(Transform& t, Vec3 to, Calls& c) {
  return DOMove(t, to, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&c] { ++c.completes; })
      .OnKill([&c] { ++c.kills; })
      .OnUpdate([&c] { ++c.updates; });
}

class KillTest : public TweenTest {
 protected:
  GameObject* go = engine.scene().CreateObject("mover");
  GameObject* other = engine.scene().CreateObject("other");
};

TEST_F(KillTest, KillByTargetWithAndWithoutCompleting) {
  // A plain kill leaves the object where it is, while a completing kill first moves it to the end
  // value and runs the completion callback.
  struct Case {
    bool complete;
    float x;
    int completes;
  } cases[] = {{false, 0.5f, 0}, {true, 2.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complete);
    // The row before left the object part of the way, and the tween starts from wherever the
    // object stands.
    go->transform().setPosition({0, 0});
    Calls calls, untouched;
    Counted(go->transform(), {2, 0}, calls);
    Counted(other->transform(), {2, 0}, untouched);
    Steps(15);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go, c.complete), 1);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_NEAR(go->transform().position().x, c.x, 1e-4);
    EXPECT_EQ(calls.completes, c.completes);
    EXPECT_EQ(calls.kills, 1);
    EXPECT_TRUE(Tweens::IsTweening(other));
    // Long enough for the untouched tween to finish, and for a second kill callback to show if one
    // were still to come.
    Steps(60);
    EXPECT_EQ(calls.kills, 1);
    EXPECT_EQ(untouched.completes, 1);
  }
}

TEST_F(KillTest, KillByIdTransformKillAllAndCompleteByTarget) {
  float x = 0;
  Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetId("pulse");
  DOScale(go->transform(), 2.0f, 1.0f);
  DOMove(other->transform(), Vec3{1, 1}, 1.0f);
  Steps(1);
  EXPECT_TRUE(Tweens::IsTweening("pulse"));
  EXPECT_EQ(Tweens::Kill("pulse"), 1);
  EXPECT_EQ(Tweens::Kill("pulse"), 0);
  // Finds the scale tween through the object, although it was started on the object's transform.
  EXPECT_EQ(Tweens::Complete(go), 1);
  EXPECT_EQ(go->transform().localScale().x, 2.0f);
  EXPECT_EQ(Tweens::Kill(other->transform()), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  DOMove(other->transform(), Vec3{1, 1}, 1.0f);
  DOMove(go->transform(), Vec3{1, 1}, 1.0f);
  EXPECT_EQ(Tweens::KillAll(), 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(KillTest, CompletionCallbackMayKillItsOwnTargetAndStartANewTween) {
  Calls first, second;
  int completes = 0;
  DOMoveX(go->transform(), 1, 0.5f)
      .OnComplete([&] {
        ++completes;
        // The kill callback must still run just once, although the tween is both completing and
        // killed from within.
        Tweens::Kill(go);  // including the tween that is running this callback
        Counted(go->transform(), {5, 0}, second);
      })
      .OnKill([&] { ++first.kills; });
  Steps(30);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(first.kills, 1);
  EXPECT_EQ(second.updates, 0);  // made inside the step: it starts on the next one
  // The new tween needs its own full second, and it moves from 1, where the first one ended, to 5.
  Steps(60);
  EXPECT_EQ(second.completes, 1);
  EXPECT_EQ(go->transform().position().x, 5.0f);
}

TEST_F(KillTest, UpdateCallbackMayKillItselfAndOthersLaterInTheSameStep) {
  float a = 0, b = 0;
  // Declared first because the callback captures them by reference. It runs only in later steps,
  // when both have been assigned.
  TweenRef self, victim;
  int aUpdates = 0;
  self = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnUpdate([&] {
    if (++aUpdates == 3) {
      self.Kill();
      victim.Kill();
    }
  });
  victim = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  Steps(3);
  // Read after the third step, in which the kill happened, so any further write by the killed
  // tween would show as a difference.
  float bAt = b;
  Steps(10);
  EXPECT_EQ(aUpdates, 3);
  EXPECT_EQ(b, bAt);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
}

// Two tweens run side by side in the sequence. Killing one by its target must neither stop the
// other nor hold back the callback appended after them.
TEST_F(KillTest, KillingTargetsInsideASequenceLeavesTheRestRunning) {
  float x = 0;
  Calls calls;
  int cb = 0;
  auto s = Tweens::Sequence();
  s.Append(Counted(go->transform(), {1, 0}, calls))
      .Join(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++cb; });
  Steps(30);
  EXPECT_TRUE(Tweens::IsTweening(go));
  Tweens::Kill(go);
  EXPECT_EQ(calls.kills, 1);
  float held = go->transform().position().x;
  // Reaches step 70, past the sequence's one second, so both the joined tween and the callback are
  // due.
  Steps(40);
  EXPECT_EQ(go->transform().position().x, held);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(cb, 1);
}

TEST_F(KillTest, DestroyedTargetIsNeverTouchedAndGetsNoCallbacks) {
  // The setters write into the transform of the destroyed object; no update
  // or callback may run once it is gone.
  struct Case {
    const char* name;
    bool immediate;
  } cases[] = {{"deferred", false}, {"immediate", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* doomed = engine.scene().CreateObject("doomed");
    Calls calls, inSeq;
    int seqCallbacks = 0;
    Counted(doomed->transform(), {3, 0}, calls);
    Tweens::Sequence().Append(Counted(doomed->transform(), {0, 3}, inSeq)).AppendCallback([&] {
      ++seqCallbacks;
    });
    Steps(10);
    // Taken before the destroy as the base for the limit below.
    int updates = calls.updates;
    if (c.immediate)
      engine.scene().DestroyImmediate(doomed);
    else
      engine.scene().Destroy(doomed);
    Steps(90);
    EXPECT_LE(calls.updates, updates + 1);  // a deferred destroy lets its own frame finish
    EXPECT_EQ(calls.completes, 0);
    EXPECT_EQ(calls.kills, 0);
    EXPECT_EQ(inSeq.completes, 0);
    EXPECT_EQ(inSeq.kills, 0);
    EXPECT_EQ(seqCallbacks, 1);  // the sequence itself has no target and goes on
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
  }
}

TEST_F(KillTest, TargetDestroyedByItsOwnCallbackStopsTheTweenThere) {
  GameObject* doomed = engine.scene().CreateObject("doomed");
  int updates = 0, completes = 0;
  DOMoveX(doomed->transform(), 1, 0.5f)
      .OnUpdate([&] {
        // Destroys the target in the middle of its own update, in step 5 of 30. The tween must
        // notice this on return and skip its remaining updates and its completion.
        if (++updates == 5) engine.scene().DestroyImmediate(doomed);
      })
      .OnComplete([&] { ++completes; });
  Steps(60);
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(completes, 0);
}

TEST_F(KillTest, ComponentTargetDestroyedAloneEndsItsTween) {
  auto* m = go->AddComponent<Marker>();
  int updates = 0;
  Tweens::To(
      m, [m] { return m->value; }, [m](float v) { m->value = v; }, 1.0f, 1.0f)
      .OnUpdate([&] { ++updates; });
  Steps(5);
  // Only the component goes; its object lives on. The setter writes through the component's
  // pointer, so the tween has to end with the component and not with the object.
  engine.scene().Destroy(m);
  Steps(30);
  // Five updates came before the destroy, and the frame that carries it out may add one more.
  EXPECT_LE(updates, 6);
  EXPECT_FALSE(Tweens::IsTweening(m));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(KillTest, TargetThatIsNotASceneObjectIsRefusedWithAWarning) {
  Marker loose;  // not owned by a scene
  float x = 0;
  // The caller gets a handle that is not active, so it can be queried without a null check, and
  // the setter is not called.
  auto t = Tweens::To(
      &loose, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  Steps(2);
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(logged.size(), 1u);
}

}  // namespace

namespace {

TEST_F(KillTest, KillByTargetFollowsARetargetedTweenAndIgnoresAReusedAddress) {
  Calls calls;
  TweenRef t = Counted(go->transform(), {2, 0}, calls);
  // Changes only what the tween is found by; its setter still moves the first object.
  t.SetTarget(other);
  Steps(2);
  EXPECT_EQ(Tweens::Kill(go), 0) << "no longer the target";
  EXPECT_EQ(Tweens::Kill(other), 1);

  // A tween whose target died is not found through a new object that happens to get its address.
  GameObject* gone = engine.scene().CreateObject("gone");
  Calls orphan;
  Counted(gone->transform(), {2, 0}, orphan);
  engine.scene().DestroyImmediate(gone);
  // Several new objects give the allocator a chance to reuse the freed address. Whether it does or
  // not, none of them may match the old tween.
  for (int i = 0; i < 8; ++i) {
    GameObject* fresh = engine.scene().CreateObject("fresh");
    EXPECT_EQ(Tweens::Kill(fresh), 0);
  }
}

}  // namespace
