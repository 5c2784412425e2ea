/*
 * Follows change notifications from the subscriber's side: which values arrive, in what order, and
 * what ends the delivery. The first half drives a ReactiveProperty by assigning to it, while the
 * stream tests advance the fixture's engine with Steps so that timed Observable sources can emit.
 * Callbacks record into test locals captured by reference, and the Subscription returned by
 * Subscribe is either held in a local or tied to a GameObject with AddTo, since dropping the
 * handle ends the delivery. The last test leaves the fixture out to pin down what still works with
 * no engine running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/ReactiveSystem.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class ReactiveTest : public plonq::test::EngineFixture {
 protected:
  // The initialiser uses the base fixture's engine, which is constructed before this member. Each
  // test gets a fresh fixture object and so its own owner.
  GameObject* owner = engine.scene().CreateObject("owner");
};

TEST_F(ReactiveTest, DeliversTheCurrentValueThenOnlyDistinctChanges) {
  ReactiveProperty<std::string> name{"ann"};
  std::vector<std::string> seen;
  auto sub = name.Subscribe([&](const std::string& v) { seen.push_back(v); });
  name = "ann";
  name.SetValue("bob");
  name.SetValue("bob");
  name = "cy";
  // Skips the equality check that silenced the repeated "bob", which is where the second "cy"
  // comes from.
  name.SetValueAndForceNotify("cy");
  EXPECT_EQ(seen, (std::vector<std::string>{"ann", "bob", "cy", "cy"}));
  EXPECT_EQ(name.Value(), "cy");
}

TEST_F(ReactiveTest, DisposeOrDestructionStopsTheCalls) {
  ReactiveProperty<int> p;
  int a = 0, b = 0;
  auto subA = p.Subscribe([&](int) { ++a; });
  {
    auto subB = p.Subscribe([&](int) { ++b; });
    p = 1;
  }
  subA.Dispose();
  EXPECT_TRUE(subA.disposed());
  p = 2;
  // Both counters saw the 0 delivered on subscribing and then the 1. The 2 reaches neither, as
  // subB ended with its block and subA was disposed by hand.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(p.subscriberCount(), 0u);
}

TEST_F(ReactiveTest, SubscribersMayDisposeOrSubscribeWhileBeingCalled) {
  ReactiveProperty<int> p;
  std::vector<std::string> log;
  // Declared before the lambdas so that the callback can refer to them. The first delivery happens
  // inside Subscribe, before self has been assigned, so the callback waits for the value 1 before
  // it disposes self.
  Subscription self, late;
  self = p.Subscribe([&](int v) {
    log.push_back("self" + std::to_string(v));
    if (v == 1) {
      self.Dispose();
      late = p.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); });
    }
  });
  auto other = p.Subscribe([&](int v) { log.push_back("other" + std::to_string(v)); });
  p = 1;
  p = 2;
  // "late1" comes before "other1" because the nested Subscribe delivers the current value at once,
  // in the middle of the round for 1. That round must not call late a second time. For 2 the order
  // is that of subscription: other, then late.
  EXPECT_EQ(log,
            (std::vector<std::string>{"self0", "other0", "self1", "late1", "other1", "other2", "late2"}));
}

TEST_F(ReactiveTest, ValueSetInsideASubscriberReachesEveryoneInOrder) {
  ReactiveProperty<int> p;
  std::vector<int> clamped;
  auto clamp = p.Subscribe([&](int v) {
    // Works only because clamp subscribed before watch, so it replaces 15 before watch has been
    // reached. A delivery of 10 fails this condition, so the correction does not repeat itself.
    if (v > 10) p = 10;
  });
  auto watch = p.Subscribe([&](int v) { clamped.push_back(v); });
  p = 15;
  EXPECT_EQ(p.Value(), 10);
  EXPECT_EQ(clamped, (std::vector<int>{0, 10}));  // 15 never reaches the later subscriber
}

TEST_F(ReactiveTest, AddToTiesTheSubscriptionToTheOwner) {
  struct Case {
    const char* name;
    bool immediate;
  } cases[] = {{"deferred", false}, {"immediate", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = engine.scene().CreateObject("o");
    ReactiveProperty<int> p;
    int calls = 0;
    p.Subscribe([&](int) { ++calls; }).AddTo(o);  // the handle is gone; the owner keeps it
    p = 1;
    EXPECT_EQ(calls, 2);
    if (c.immediate)
      engine.scene().DestroyImmediate(o);
    else
      engine.scene().Destroy(o);
    // Destroy only takes effect once a frame runs, so the deferred case needs this step before the
    // next assignment. The immediate case is already finished.
    Steps(1);
    p = 2;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p.subscriberCount(), 0u);
  }
}

TEST_F(ReactiveTest, AddToADeadOwnerDisposesAtOnce) {
  GameObject* o = engine.scene().CreateObject("o");
  engine.scene().DestroyImmediate(o);
  ReactiveProperty<int> p;
  int calls = 0;
  p.Subscribe([&](int) { ++calls; }).AddTo(o);
  p = 3;
  EXPECT_EQ(calls, 1);  // only the first delivery, before AddTo
  EXPECT_EQ(logged.size(), 1u);
}

TEST_F(ReactiveTest, PropertyGoneBeforeItsSubscriptionIsSafe) {
  Subscription sub;
  {
    ReactiveProperty<int> p;
    sub = p.Subscribe([](int) {});
  }
  // The property is already destroyed here, so the handle has to know that its source is gone
  // instead of reaching back into it.
  sub.Dispose();
  EXPECT_TRUE(sub.disposed());
}

TEST_F(ReactiveTest, ThrowingSubscriberIsLoggedAndTheOthersStillHear) {
  ReactiveProperty<int> p;
  int heard = 0;
  auto bad = p.Subscribe([](int v) {
    // The 0 delivered on subscribing must not throw, so that the only failure comes from the
    // assignment. This subscriber is first in line, so the exception is raised before good gets
    // its turn.
    if (v) throw std::runtime_error("nope");
  });
  auto good = p.Subscribe([&](int) { ++heard; });
  EXPECT_NO_THROW(p = 1);
  EXPECT_EQ(heard, 2);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("nope"), std::string::npos);
}

TEST_F(ReactiveTest, StreamOperatorsOnAProperty) {
  ReactiveProperty<int> p{1};
  std::vector<std::string> seen;
  // Take counts what passes the filter, not what the property emits: 1, 3 and 5 use up the three
  // places, and the even values cost nothing. The third item closes the whole chain, so 7 is never
  // seen and the property loses its subscriber.
  auto sub = p.AsStream()
                 .Where([](int v) { return v % 2 == 1; })
                 .Select([](int v) { return "#" + std::to_string(v); })
                 .Take(3)
                 .Subscribe([&](const std::string& s) { seen.push_back(s); });
  for (int v = 2; v <= 8; ++v) p = v;
  EXPECT_EQ(seen, (std::vector<std::string>{"#1", "#3", "#5"}));
  EXPECT_TRUE(sub.disposed());
  EXPECT_EQ(p.subscriberCount(), 0u);
}

TEST_F(ReactiveTest, IntervalEmitsCountsOnGameOrRealTime) {
  std::vector<int64_t> game, real;
  auto g = Observable::Interval(0.25f).Subscribe([&](int64_t i) { game.push_back(i); });
  auto r = Observable::Interval(0.25f, true).Subscribe([&](int64_t i) { real.push_back(i); });
  Steps(3, 0.25);
  EXPECT_EQ(game, (std::vector<int64_t>{0, 1, 2}));
  // Stops game time only. The next two steps therefore add 3 and 4 to real and nothing to game.
  Time::setTimeScale(0);
  Steps(2, 0.25);
  EXPECT_EQ(game.size(), 3u);
  EXPECT_EQ(real, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  g.Dispose();
  Time::setTimeScale(1);
  // Time runs again, but g was disposed and stays at three, while r goes from five to seven.
  Steps(2, 0.25);
  EXPECT_EQ(game.size(), 3u);
  EXPECT_EQ(real.size(), 7u);
}

TEST_F(ReactiveTest, TimerEmitsOnceAndTakeEndsAnInterval) {
  std::vector<int64_t> once, three;
  auto t = Observable::Timer(0.5f).Subscribe([&](int64_t i) { once.push_back(i); });
  auto i = Observable::Interval(0.125f).Take(3).Subscribe([&](int64_t v) { three.push_back(v); });
  // Eight steps make one second. The interval is used up after three of them and the timer is due
  // at 0.5, the fourth, so the remaining steps show that neither emits again.
  Steps(8, 0.125);
  EXPECT_EQ(once, std::vector<int64_t>{0});
  EXPECT_EQ(three, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_TRUE(t.disposed());
  EXPECT_TRUE(i.disposed());
  ReactiveSystem* sys = ReactiveSystem::Get();
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->sourceCount(), 0u);
}

TEST_F(ReactiveTest, EveryUpdateEmitsEachFrameFromTheNextOne) {
  std::vector<int64_t> frames;
  auto sub = Observable::EveryUpdate().Subscribe([&](int64_t) { frames.push_back(Time::frameCount()); });
  Steps(3);
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(ReactiveTest, StreamSubscribedInsideAnEmissionStartsOnALaterFrame) {
  std::vector<int64_t> inner;
  Subscription innerSub;
  // Take(1) limits this to a single inner subscription, made during frame 1. A source added in the
  // middle of a pass is not called in that same pass, so inner starts at frame 2.
  auto outer = Observable::EveryUpdate().Take(1).Subscribe([&](int64_t) {
    innerSub = Observable::EveryUpdate().Subscribe([&](int64_t) { inner.push_back(Time::frameCount()); });
  });
  Steps(3);
  EXPECT_EQ(inner, (std::vector<int64_t>{2, 3}));
}

TEST_F(ReactiveTest, TimedStreamAddedToAnOwnerStopsWithIt) {
  int ticks = 0;
  Observable::EveryUpdate().Subscribe([&](int64_t) { ++ticks; }).AddTo(owner);
  Steps(3);
  EXPECT_EQ(ticks, 3);
  engine.scene().Destroy(owner);
  Steps(1);  // the owner goes at the end of this frame
  // Read after the step rather than assumed, because the stream may still tick in the frame that
  // removes its owner.
  int at = ticks;
  Steps(3);
  EXPECT_EQ(ticks, at);
  EXPECT_EQ(ReactiveSystem::Get()->sourceCount(), 0u);
}

TEST(ReactiveWithoutEngine, PropertiesWorkAndTimedStreamsAreInert) {
  plonq::test::LogCapture log;
  const std::vector<std::string>& logged = log.texts();
  ReactiveProperty<int> p;
  int seen = -1;
  auto sub = p.Subscribe([&](int v) { seen = v; });
  p = 4;
  // No engine means nothing can drive the stream, so the handle comes back already disposed and
  // one log entry is left. The property above needs no engine.
  auto t = Observable::Interval(1).Subscribe([](int64_t) {});
  log.Stop();
  EXPECT_EQ(seen, 4);
  EXPECT_TRUE(t.disposed());
  EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
