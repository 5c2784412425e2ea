#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/QuickAnimator.h"
#include "platform/tween/TransformTweens.h"
#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

QuickBinding<float> FloatAt(float* v) {
  return {v, [](void* o) { return *static_cast<float*>(o); },
          [](void* o, float a) { *static_cast<float*>(o) = a; }};
}

class QuickAnimatorTest : public TweenTest {
 protected:
  GameObject* Make(const std::string& name) { return engine.scene().CreateObject(name); }
  QuickAnimator& animator() { return *QuickAnimator::Get(); }
};

// The pop-up recipe (grow; fade in, hold, fade out, then a callback; a delayed rise on top of other
// moves) played once as three tween sequences and once as a quick animation, on irregular frames:
// every frame shows the same values and the callback runs in the same frame.
TEST_F(QuickAnimatorTest, PlaysFrameForFrameAsTheSequencesItReplaces) {
  GameObject* a = Make("sequences");
  GameObject* b = Make("quick");
  float alphaA = 0.2f, alphaB = 0.2f;
  int endA = -1, endB = -1, frame = 0;
  for (GameObject* go : {a, b}) {
    go->transform().setLocalScale({0, 0, 0});
    go->transform().setLocalPosition({10, 20, 0});
  }
  Tweens::Sequence().Append(DOScale(a->transform(), 1.0f, 0.5f));
  Tweens::Sequence()
      .Append(
          Tweens::To([&] { return alphaA; }, [&](float v) { alphaA = v; }, 1.0f, 0.3f).SetEase(Ease::InSine))
      .AppendInterval(0.3f)
      .Append(Tweens::To([&] { return alphaA; }, [&](float v) { alphaA = v; }, 0.0f, 0.3f))
      .AppendCallback([&] { endA = frame; });
  Tweens::Sequence().AppendInterval(0.1f).Append(
      DOBlendableLocalMoveBy(a->transform(), {0, 100, 0}, 0.7f).SetEase(Ease::OutSine));

  QuickAnimation pop;
  pop.To(quick::LocalScale(b->transform()), Vec3{1, 1, 1}, 0, 0.5, Easing::Default())
      .To(FloatAt(&alphaB), 1, 0, 0.3, Ease::InSine)
      .To(FloatAt(&alphaB), 0, 0.6, 0.3, Easing::Default())
      .By(quick::LocalPosition(b->transform()), {0, 100, 0}, 0.1, 0.7, Ease::OutSine)
      .At(0.9, [&] { endB = frame; });
  ASSERT_NE(animator().Play(*b, std::move(pop)), 0u);

  // Frames of 1/60 s with a long stall in the middle that spans the hold and a fade's start.
  for (frame = 0; frame < 80; ++frame) {
    engine.Step(frame == 20 ? 0.33 : 1.0 / 60);
    // Something else nudges both texts sideways: the rise adds to it rather than undoing it.
    if (frame == 5)
      for (GameObject* go : {a, b})
        go->transform().setLocalPosition(go->transform().localPosition() + Vec3{3, 0, 0});
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NEAR(a->transform().localScale().x, b->transform().localScale().x, 1e-5);
    EXPECT_NEAR(a->transform().localScale().z, b->transform().localScale().z, 1e-5);
    EXPECT_NEAR(a->transform().localPosition().x, b->transform().localPosition().x, 1e-4);
    EXPECT_NEAR(a->transform().localPosition().y, b->transform().localPosition().y, 1e-4);
    EXPECT_NEAR(alphaA, alphaB, 1e-5);
  }
  EXPECT_GE(endA, 0);
  EXPECT_EQ(endA, endB);
  EXPECT_FLOAT_EQ(alphaB, 0);
  EXPECT_FLOAT_EQ(b->transform().localScale().y, 1);
  EXPECT_NEAR(b->transform().localPosition().y, 120, 1e-4);
  EXPECT_EQ(animator().ActiveCount(), 0u);
}

// Plays leave the list as they end (a swap with the last one), so handles must keep naming their
// own play whatever moved; a stale handle names nothing.
TEST_F(QuickAnimatorTest, HandlesSurviveOtherPlaysEndingAndGoStaleWithTheirOwn) {
  GameObject* owner = Make("owner");
  std::vector<float> values(6, 0);
  std::vector<int> ended;
  std::vector<uint64_t> handles;
  for (int i = 0; i < 6; ++i) {
    QuickAnimation anim;
    anim.To(FloatAt(&values[i]), 1, 0, 0.1 * (i + 1), Ease::Linear).At(0.1 * (i + 1), [&ended, i] {
      ended.push_back(i);
    });
    handles.push_back(animator().Play(*owner, std::move(anim)));
  }
  animator().Stop(handles[0]);  // the first slot is refilled from the end
  animator().Pause(handles[5], true);
  Steps(8, 0.05);  // 0.4 s
  EXPECT_EQ(ended, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(values[0], 0);  // stopped before it ever stepped
  EXPECT_FLOAT_EQ(values[5], 0);  // paused
  EXPECT_NEAR(values[4], 0.8f, 1e-5);
  for (int i : {0, 1, 2, 3}) EXPECT_FALSE(animator().Playing(handles[i])) << i;
  EXPECT_TRUE(animator().Playing(handles[4]));
  EXPECT_EQ(animator().ActiveCount(), 2u);

  // A stale handle whose slot a new play took stops nothing.
  QuickAnimation late;
  float lateValue = 0;
  late.To(FloatAt(&lateValue), 1, 0, 1, Ease::Linear);
  const uint64_t fresh = animator().Play(*owner, std::move(late));
  animator().Stop(handles[1]);
  animator().Stop(handles[2]);
  EXPECT_TRUE(animator().Playing(fresh));
  animator().Pause(handles[5], false);
  Steps(10, 0.1);
  EXPECT_EQ(ended, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(lateValue, 1);
  EXPECT_EQ(animator().ActiveCount(), 0u);
}

// What ends a play early, and what a callback may do from inside one.
TEST_F(QuickAnimatorTest, AnEndedOwnerOrAStopSilencesThePlayAndCallbacksMayStartAndStopPlays) {
  GameObject* gone = Make("gone");
  GameObject* stays = Make("stays");
  bool goneCalled = false, stoppedCalled = false;
  float v = 0;
  QuickAnimation toGone;
  toGone.To(quick::LocalScale(gone->transform()), Vec3{2, 2, 2}, 0, 0.2, Ease::Linear).At(0.2, [&] {
    goneCalled = true;
  });
  animator().Play(*gone, std::move(toGone));
  QuickAnimation stopped;
  stopped.At(0.1, [&] { stoppedCalled = true; });
  const uint64_t stoppedHandle = animator().Play(*stays, std::move(stopped));

  // The callback stops its own play (as a hidden pop-up does) and starts the next one.
  float next = 0;
  uint64_t self = 0, chained = 0;
  QuickAnimation first;
  first.To(FloatAt(&v), 1, 0, 0.05, Ease::Linear).At(0.05, [&] {
    animator().Stop(self);
    QuickAnimation again;
    again.To(FloatAt(&next), 1, 0, 0.1, Ease::Linear);
    chained = animator().Play(*stays, std::move(again));
  });
  self = animator().Play(*stays, std::move(first));

  Steps(1, 0.02);
  engine.scene().Destroy(gone);
  animator().Stop(stoppedHandle);
  Steps(2, 0.02);  // the callback runs in the third frame
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_NE(chained, 0u);
  EXPECT_TRUE(animator().Playing(chained));
  EXPECT_FLOAT_EQ(next, 0) << "a play made inside Advance starts on the next frame";
  Steps(1, 0.02);
  EXPECT_NEAR(next, 0.2f, 1e-5);
  Steps(10, 0.02);
  EXPECT_FLOAT_EQ(next, 1);
  EXPECT_FALSE(goneCalled);
  EXPECT_FALSE(stoppedCalled);
  EXPECT_EQ(animator().ActiveCount(), 0u);
}

// A track that has not started is passed over on a bound of the earliest waiting start, kept as a
// float; each track must still start on the first frame whose summed game time reaches its own
// start, exactly as a check of every start would have it. Starts that a float cannot hold (rounded
// up or down), starts that frames land on exactly, several tracks waiting at once and a start
// reached during a long frame together with later ones.
TEST_F(QuickAnimatorTest, EachTrackStartsOnTheFrameItsGameTimeReachesItsStart) {
  struct Case {
    const char* name;
    std::vector<double> starts;
    std::vector<double> frames;
  };
  const std::vector<Case> cases = {
      {"exact binary starts hit by exact frames", {0.25, 0.5, 0.125}, std::vector<double>(8, 0.125)},
      {"starts a float rounds up and down", {0.1, 0.6, 0.7, 1.0 / 3}, std::vector<double>(60, 1.0 / 60)},
      {"a start just past a float",
       {0.30000001192092896, 0.3000000119209291, 0.3},
       std::vector<double>(40, 0.01)},
      {"a frame lands between a start and the float above it", {0.3, 0.35}, {0.25, 0.05, 0.05}},
      {"one long frame passes several starts", {0.05, 0.2, 0.21, 0.9}, {0.01, 0.3, 0.01, 0.3, 0.3}},
      {"all at zero, then a late one", {0, 0, 0.45}, std::vector<double>(12, 0.05)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* owner = Make(c.name);
    // Each track reads its value once, on the frame it starts: that frame is recorded.
    struct Probe {
      float value = 0;
      int frame = -1;
      int* now = nullptr;
    };
    int now = -1;
    std::vector<Probe> probes(c.starts.size());
    QuickAnimation anim;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      probes[i].now = &now;
      QuickBinding<float> b{&probes[i],
                            [](void* o) {
                              auto* p = static_cast<Probe*>(o);
                              if (p->frame < 0) p->frame = *p->now;
                              return p->value;
                            },
                            [](void* o, float v) { static_cast<Probe*>(o)->value = v; }};
      anim.To(b, 1, c.starts[i], 0.05, Ease::Linear);
    }
    const uint64_t play = animator().Play(*owner, std::move(anim));
    ASSERT_NE(play, 0u);
    std::vector<int> expected(c.starts.size(), -1);
    double elapsed = 0;
    for (now = 0; now < static_cast<int>(c.frames.size()); ++now) {
      engine.Step(c.frames[now]);
      elapsed += Time::deltaTime();  // the animator's own sum
      for (size_t i = 0; i < c.starts.size(); ++i)
        if (expected[i] < 0 && !(elapsed < c.starts[i])) expected[i] = now;
    }
    std::vector<int> got;
    for (const Probe& p : probes) got.push_back(p.frame);
    EXPECT_EQ(got, expected);
    for (int f : expected) EXPECT_GE(f, 0) << "every start is reached in the frames given";
    animator().Stop(play);  // the probes go with this case
  }
}

}  // namespace
