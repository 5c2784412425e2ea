/*
 * Exercises events published through Vanta: plain and async listeners, named dispatchers, owners,
 * and coroutines that wait for one publish. The fixture starts Vanta with the event manager and
 * steps the engine by hand, so a suspended wait goes on only when a test runs a frame. Listeners
 * append to a shared list whose order shows who ran and when, and registration counts show what is
 * left behind. Plain publishes call their listeners before they return, while async ones are
 * awaited.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/LogCapture.h"

namespace fwevent {
using Corlane::Arguments;
using Corlane::PlayerLoopTiming;
using Corlane::Vanta;
using Corlane::Event::EventArguments;
using Corlane::Event::MakeAsyncListener;
using Corlane::Event::MakeListener;
using plonq::test::LogCapture;

// Packs one int as the arguments of an event; listeners read it back with Get<int>(0).
std::shared_ptr<Arguments::Array> Values(int n) {
  return std::make_shared<Arguments::Array>(Arguments::Array{n});
}

// Listeners capture the fixture and write to `calls`, so Vanta is shut down in TearDown, while the
// members still exist.
class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[\"Corlane.Event.EventManager\"]");
    Vanta::Initialize();
    ASSERT_NE(Vanta::EventMgr(), nullptr);
  }
  void TearDown() override { Vanta::Shutdown(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // Adds plain and async registrations for a key. Looking up a dispatcher creates it if it is not
  // there, so this call can raise the number of dispatchers.
  size_t Registered(const std::string& key, const std::string& dispatcher = "") {
    auto& d = Vanta::EventMgr()->GetDispatcher(dispatcher);
    return d.Count(key) + d.AsyncCount(key);
  }

  fwtest::TempWorld world;
  platform::Engine engine;
  std::vector<std::string> calls;
};

TEST_F(Events, AThrowingListenerIsLoggedAndRemovedWhileTheOthersStillRun) {
  LogCapture log(LogCapture::Level::Error);
  Vanta::RegisterEvent("hit", MakeListener([this](const EventArguments&) { calls.push_back("a"); }));
  Vanta::RegisterEvent("hit", MakeListener([this](const EventArguments&) {
                         calls.push_back("bad1");
                         throw std::runtime_error("listener one broke");
                       }));
  Vanta::RegisterEvent("hit", MakeListener([this](const EventArguments& e) {
                         calls.push_back("b" + std::to_string(e.Get<int>(0)));
                       }));
  Vanta::RegisterEvent("hit", MakeListener([this](const EventArguments&) {
                         calls.push_back("bad2");
                         throw std::runtime_error("listener two broke");
                       }));
  Vanta::PublishEvent("hit", Values(1));
  Vanta::PublishEvent("hit", Values(2));
  // The first publish runs all four listeners in order of registration, and neither exception
  // reaches the publisher. The two that threw are gone by the second publish, which runs only a
  // and b2.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "bad1", "b1", "bad2", "a", "b2"}));
  EXPECT_EQ(Registered("hit"), 2u);
  EXPECT_TRUE(log.Contains("listener one broke"));
  EXPECT_TRUE(log.Contains("listener two broke"));
}

TEST_F(Events, APublishWorksOnASnapshotOfTheListeners) {
  // Held in variables because unregistering needs the same listener object that was registered.
  auto late = MakeListener([this](const EventArguments&) { calls.push_back("late"); });
  auto second = MakeListener([this](const EventArguments&) { calls.push_back("second"); });
  Vanta::RegisterEvent("k", MakeListener([&](const EventArguments&) {
                         calls.push_back("first");
                         Vanta::RegisterEvent("k", late);
                         Vanta::UnregisterEvent("k", second);
                       }));
  Vanta::RegisterEvent("k", second);
  Vanta::PublishEvent("k");
  // Removed during the publish but still called by it; added during it and not called.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  Vanta::PublishEvent("k");
  // The first listener registers `late` again during this publish, but the snapshot holds only the
  // registration from the publish before, so it runs once.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(Events, RegistrationsCountOneByOneAndKeyArraysRegisterUnderEachKey) {
  int n = 0;
  auto cb = MakeListener([&](const EventArguments& e) {
    ++n;
    calls.push_back(e.dispatcherName + ":" + e.eventKey);
  });
  Vanta::RegisterEvent("twice", cb);
  Vanta::RegisterEvent("twice", cb);
  Vanta::PublishEvent("twice");
  EXPECT_EQ(n, 2);
  Vanta::UnregisterEvent("twice", cb);
  Vanta::PublishEvent("twice");
  // Two registrations gave two calls. Removing one leaves the other, which makes the third call.
  EXPECT_EQ(n, 3);
  Vanta::UnregisterEvent("twice", cb);
  Vanta::UnregisterEvent("twice", cb);  // nothing left: no effect
  Vanta::PublishEvent("nobody-listens");

  calls.clear();
  Vanta::RegisterEvent(std::vector<std::string>{"x", "y"}, cb);
  Vanta::PublishEvent("y");
  Vanta::PublishEvent("x");
  // The names follow the order of the publishes, not that of the key array, and a registration
  // without a dispatcher name reports Default.
  EXPECT_EQ(calls, (std::vector<std::string>{"Default:y", "Default:x"}));
}

TEST_F(Events, DispatchersAreSeparateAndMadeOnFirstLookup) {
  auto onX = MakeListener([this](const EventArguments& e) { calls.push_back("x@" + e.dispatcherName); });
  auto onDefault =
      MakeListener([this](const EventArguments& e) { calls.push_back("d@" + e.dispatcherName); });
  Vanta::RegisterEvent("k", onX, nullptr, "X");
  Vanta::RegisterEvent("k", onDefault);
  Vanta::PublishEventOn("X", "k");
  Vanta::PublishEventOn("", "k");
  Vanta::PublishEvent("k");
  // The publish on X reaches only its own listener. The publish with an empty name and the one
  // without a name both end up on Default, hence two equal entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"x@X", "d@Default", "d@Default"}));

  auto* mgr = Vanta::EventMgr();
  Vanta::PublishEventOn("Fresh", "k");
  // X, Default and Fresh: publishing is enough to create a dispatcher, even with no listener on
  // it.
  EXPECT_EQ(mgr->GetDispatchers().size(), 3u);
  mgr->DestroyDispacther("X");
  mgr->DestroyDispacther("");  // an empty name is not the default here
  mgr->DestroyDispacther("never-made");
  // Of the three calls only the one for X removes anything, so 3 becomes 2; the other two names
  // match no dispatcher.
  EXPECT_EQ(mgr->GetDispatchers().size(), 2u);
  calls.clear();
  Vanta::PublishEventOn("X", "k");  // a new, empty X
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(mgr->GetDispatchers().size(), 3u);
}

TEST_F(Events, ADispatcherDestroyedByItsOwnListenerFinishesThePublish) {
  Vanta::RegisterEvent("k", MakeListener([this](const EventArguments&) {
                         calls.push_back("first");
                         Vanta::EventMgr()->DestroyDispacther("Gone");
                       }),
                       nullptr, "Gone");
  Vanta::RegisterEvent("k",
                       MakeListener([this](const EventArguments& e) { calls.push_back(e.dispatcherName); }),
                       nullptr, "Gone");
  Vanta::PublishEventOn("Gone", "k");
  // The second listener still runs and still reads the dispatcher's name after the first has
  // destroyed it.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "Gone"}));
}

TEST_F(Events, AnOwnersRegistrationsGoByIdentityOnEveryDispatcherAndFamily) {
  // Both ints hold 0, so only their addresses can tell the owners apart.
  int ownerA = 0, ownerB = 0;
  auto cb = MakeListener([this](const EventArguments& e) { calls.push_back(e.eventKey); });
  // WhenAll over an empty list has nothing to wait for, which makes this an async listener that
  // does nothing.
  auto acb = MakeAsyncListener(
      [](const EventArguments&) { return platform::Tasks::WhenAll(std::vector<platform::Task<void>>{}); });
  Vanta::RegisterEvent("a", cb, &ownerA);
  Vanta::RegisterEvent("a", cb, &ownerA, "Other");
  Vanta::RegisterAsyncEvent("a", acb, &ownerA, "Other");
  Vanta::RegisterEvent("b", cb, &ownerB);
  Vanta::RegisterEvent("none", cb);  // no owner: never dropped along with someone else
  Vanta::UnregisterAll(&ownerA);
  // A null owner must not match the registrations made without one, as the count for "none" checks
  // below.
  Vanta::UnregisterAll(nullptr);
  EXPECT_EQ(Registered("a"), 0u);
  EXPECT_EQ(Registered("a", "Other"), 0u);
  EXPECT_EQ(Registered("b"), 1u);
  EXPECT_EQ(Registered("none"), 1u);
}

TEST_F(Events, AOneShotWaitGetsTheFirstPublishAndLeavesNoRegistration) {
  EventArguments got;
  bool done = false;
  // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
  // coroutine frame, whereas captures would vanish with the temporary lambda while the coroutine
  // is still suspended.
  platform::Tasks::Run(nullptr, [](EventArguments* out, bool* flag) -> platform::Task<void> {
    *out = co_await Vanta::WaitForEventPublish("ping", PlayerLoopTiming::Update, "Named");
    *flag = true;
  }(&got, &done));
  // Run carries the coroutine to its first suspension at once, so the handler is registered before
  // any frame has passed.
  EXPECT_EQ(Registered("ping", "Named"), 1u);
  Vanta::PublishEventOn("Named", "ping", Values(1));
  Vanta::PublishEventOn("Named", "ping", Values(2));
  // The handler went with the first publish; the wait itself ends at its next look.
  EXPECT_EQ(Registered("ping", "Named"), 0u);
  EXPECT_FALSE(done);
  Frames(1);
  ASSERT_TRUE(done);
  // The value is 1, not 2, because the second publish no longer found the handler.
  EXPECT_EQ(got.Get<int>(0), 1);
  EXPECT_EQ(got.dispatcherName, "Named");
  EXPECT_EQ(got.eventKey, "ping");

  // A finished delegater is reused by the next wait.
  const size_t pooled = Vanta::SingleEventDelegater::PoolSize();
  EXPECT_GE(pooled, 1u);
  done = false;
  platform::Tasks::Run(nullptr, [](EventArguments* out, bool* flag) -> platform::Task<void> {
    *out = co_await Vanta::WaitForAsyncEventPublish("ping");
    *flag = true;
  }(&got, &done));
  // The new wait took a delegater out of the pool instead of making one, so the pool is one
  // smaller.
  EXPECT_EQ(Vanta::SingleEventDelegater::PoolSize(), pooled - 1);
  bool published = false;
  platform::Tasks::Run(nullptr, [](bool* flag) -> platform::Task<void> {
    co_await Vanta::PublishAsyncEvent("ping", Values(9));
    *flag = true;
  }(&published));
  EXPECT_TRUE(published);  // the one-shot handler never holds the publisher up
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(got.Get<int>(0), 9);
}

TEST_F(Events, AnAbandonedWaitLeavesNoRegistration) {
  auto& scene = engine.scene();
  auto* owner = scene.CreateObject("waiter");
  // The routine belongs to the scene object, so destroying the object also drops the suspended
  // wait. The handler has to go with it, or it would stay registered for a publish that never
  // comes.
  platform::Tasks::Run(owner, []() -> platform::Task<void> {
    co_await Vanta::WaitForEventPublish("never", PlayerLoopTiming::FixedUpdate);
  }());
  Frames(2);
  EXPECT_EQ(Registered("never"), 1u);
  scene.Destroy(owner);
  Frames(2);  // destroyed at the end of one frame, its routines dropped in the next
  EXPECT_EQ(Registered("never"), 0u);
}

TEST_F(Events, AnAsyncPublishEndsWhenTheSlowestListenerEnds) {
  int finished = 0;
  // Makes a listener that ends after n frames and then raises `finished`. The inner lambda again
  // gets its values as parameters, so they live in the coroutine frame.
  auto frames = [&finished](int n) {
    return MakeAsyncListener([n, &finished](const EventArguments&) -> platform::Task<void> {
      return [](int count, int* out) -> platform::Task<void> {
        co_await platform::Tasks::Frames(count);
        ++*out;
      }(n, &finished);
    });
  };
  Vanta::RegisterAsyncEvent("work", frames(1));
  Vanta::RegisterAsyncEvent("work", frames(2));
  bool done = false;
  platform::Tasks::Run(nullptr, [](bool* flag) -> platform::Task<void> {
    co_await Vanta::PublishAsyncEvent("work");
    *flag = true;
  }(&done));
  // The listeners run side by side: the first ends in frame 1, the second in frame 2, and the
  // publisher resumes in frame 3.
  Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_EQ(finished, 2);
  Frames(1);  // the publisher goes on in the routine stage after its last listener ended
  EXPECT_TRUE(done);

  // A listener's later failure reaches the awaiting publisher.
  Vanta::RegisterAsyncEvent("fails", MakeAsyncListener([](const EventArguments&) -> platform::Task<void> {
                              // The exception is thrown after a suspension, so it comes out of the
                              // task and not out of the call to the listener, which has returned
                              // normally by then.
                              return []() -> platform::Task<void> {
                                co_await platform::Tasks::NextFrame();
                                throw std::runtime_error("late failure");
                              }();
                            }));
  std::string caught;
  platform::Tasks::Run(nullptr, [](std::string* out) -> platform::Task<void> {
    try {
      co_await Vanta::PublishAsyncEvent("fails");
    } catch (const std::exception& e) {
      *out = e.what();
    }
  }(&caught));
  // Leaves a frame for the listener to fail in and one for the publisher to resume and catch the
  // exception.
  Frames(2);
  EXPECT_EQ(caught, "late failure");
}

}  // namespace fwevent
