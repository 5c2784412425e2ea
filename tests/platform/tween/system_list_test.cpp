// The system's list is swept only when a tween died or joined a sequence, and tweens of one
// target are linked in an intrusive list; these pin that nothing dead lingers and nothing live is
// lost on either path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

class SystemListTest : public TweenTest {
 protected:
  GameObject* go = engine.scene().CreateObject("mover");
  GameObject* other = engine.scene().CreateObject("other");
};

TEST_F(SystemListTest, ADeadTweenIsReleasedByTheNextFrameWhateverEndedIt) {
  struct Case {
    const char* name;
    // Makes the tween under test (returned) among others and arranges how it ends.
    std::function<TweenRef(std::vector<TweenRef>& others)> make;
  };
  const Case cases[] = {
      {"killed between frames",
       [this](std::vector<TweenRef>&) {
         TweenRef t = DOMove(go->transform(), Vec3{1, 0, 0}, 1.0f);
         Steps(1);
         t.Kill();
         return t;
       }},
      {"completes on its own",
       [this](std::vector<TweenRef>&) {
         return DOMove(go->transform(), Vec3{1, 0, 0}, 0.01f);
       }},
      {"killed by a tween stepped before it",
       [this](std::vector<TweenRef>& others) {
         auto victim = std::make_shared<TweenRef>();
         others.push_back(
             DOMove(other->transform(), Vec3{1, 0, 0}, 1.0f).OnUpdate([victim] { victim->Kill(); }));
         *victim = DOMove(go->transform(), Vec3{1, 0, 0}, 1.0f);
         return *victim;
       }},
      {"killed by a tween stepped after it",
       [this](std::vector<TweenRef>& others) {
         TweenRef victim = DOMove(go->transform(), Vec3{1, 0, 0}, 1.0f);
         others.push_back(
             DOMove(other->transform(), Vec3{1, 0, 0}, 1.0f).OnUpdate([victim] { victim.Kill(); }));
         return victim;
       }},
      {"its target destroyed",
       [this](std::vector<TweenRef>&) {
         GameObject* doomed = engine.scene().CreateObject("doomed");
         TweenRef t = DOMove(doomed->transform(), Vec3{1, 0, 0}, 1.0f);
         engine.scene().DestroyImmediate(doomed);
         return t;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tweens::KillAll();
    Steps(1);
    std::vector<TweenRef> others;
    TweenRef bystander = DOMove(other->transform(), Vec3{0, 1, 0}, 5.0f);
    TweenRef t = c.make(others);
    Steps(1);
    EXPECT_EQ(t.lock(), nullptr);
    EXPECT_TRUE(bystander.IsActive());
    for (auto& o : others) EXPECT_TRUE(o.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1 + others.size());
  }
}

TEST_F(SystemListTest, KillByTargetFindsTheRestInOrderAfterAnyOneLeavesIt) {
  for (int leaving = 0; leaving < 3; ++leaving) {
    SCOPED_TRACE("leaving " + std::to_string(leaving));
    std::vector<std::string> killed;
    std::vector<TweenRef> t;
    for (int i = 0; i < 3; ++i)
      t.push_back(DOMove(go->transform(), Vec3{1, 0, 0}, 1.0f).OnKill([&killed, i] {
        killed.push_back(std::to_string(i));
      }));
    t[leaving].SetTarget(other);
    t.push_back(DOMove(go->transform(), Vec3{2, 0, 0}, 1.0f).OnKill([&killed] { killed.push_back("late"); }));
    Steps(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
      if (i != leaving) expected.push_back(std::to_string(i));
    expected.push_back("late");
    EXPECT_EQ(Tweens::Kill(go), 3);
    EXPECT_EQ(killed, expected);
    killed.clear();
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_EQ(killed, std::vector<std::string>{std::to_string(leaving)});
    Steps(1);  // all released: their index entries go with them
    EXPECT_EQ(Tweens::Kill(go), 0);
    EXPECT_EQ(Tweens::Kill(other), 0);
  }
}

// A kill by target holds the first few tweens in place and the rest beside them: on either side of
// that line every tween goes, once, in the order it got the target, while a kill callback ends the
// next one (as a sequence takes its own along) and a completion starts a fresh one.
TEST_F(SystemListTest, KillByTargetReachesEveryTweenOnceWhateverItsCount) {
  for (int count : {1, 3, 4, 5, 9}) {
    SCOPED_TRACE("tweens " + std::to_string(count));
    std::vector<int> killed;
    std::vector<TweenRef> t;
    for (int i = 0; i < count; ++i)
      t.push_back(DOMove(go->transform(), Vec3{1, 0, 0}, 1.0f).OnKill([&killed, &t, i] {
        killed.push_back(i);
        if (i == 1) t.back().Kill();  // the last one goes early, and is not killed twice
      }));
    Steps(1);
    const int expected = count > 2 ? count - 1 : count;
    EXPECT_EQ(Tweens::Kill(go), expected);
    std::vector<int> order{0};
    if (count > 1) order.push_back(1);
    if (count > 2) order.push_back(count - 1);  // ended by the second one's callback
    for (int i = 2; i < count - 1; ++i) order.push_back(i);
    EXPECT_EQ(killed, order);
    EXPECT_EQ(Tweens::Kill(go), 0);
  }
}

}  // namespace
