/*
 * Steps an engine by chosen frame lengths and checks what happens inside a frame: how many fixed
 * steps run, which clock the time scale touches, the order of the stages, and when a key press can
 * be seen. Small behaviours and systems count their calls or append a word to a log they share,
 * and the order of that log is the result. Finding systems by type is tested apart from the frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

using namespace platform;

namespace {

class StepCounter : public Behaviour {
 public:
  int fixed = 0, frames = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++frames; }
};

TEST(LoopTest, FixedStepsFollowGameTimeOverUnevenFrames) {
  struct Case {
    std::vector<double> frames;
    int steps;
  };
  // Time left over is carried: 0.05 gives two steps and leaves 0.01, and 0.011 more makes 0.021,
  // enough for a third. A frame of 1.0 counts as 0.333, which holds 16 whole steps where the full
  // second would hold 50.
  const std::vector<Case> cases = {
      {{0.016, 0.016, 0.016}, 2},  // 0.048 s: two steps of 0.02
      {{0.05}, 2},                 // 0.05: two, 0.01 carried
      {{0.05, 0.011}, 3},          // carry + 0.011 passes 0.06
      {{0.001, 0.001, 0.018}, 1},  // exactly 0.02
      {{1.0}, 16},                 // capped at the 1/3 s maximum frame
  };
  for (const auto& c : cases) {
    Engine engine;
    auto* counter = engine.scene().CreateObject("c")->AddComponent<StepCounter>();
    // Zero length, so the frame that starts the counter leaves nothing in the carry.
    engine.Step(0);  // start
    for (double f : c.frames) engine.Step(f);
    EXPECT_EQ(counter->fixed, c.steps) << "frames " << c.frames.size();
  }
}

TEST(LoopTest, TimeScaleScalesGameTimeNotRealTime) {
  Engine engine;
  auto* counter = engine.scene().CreateObject("c")->AddComponent<StepCounter>();
  Time::setTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Step(0.1);
  EXPECT_EQ(counter->fixed, 0);
  EXPECT_DOUBLE_EQ(Time::time(), 0);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
  EXPECT_EQ(counter->frames, 10) << "frames go on at time scale 0";
  Time::setTimeScale(2);
  engine.Step(0.1);
  EXPECT_NEAR(Time::time(), 0.2, 1e-9);
  // The scale is set through a static call and not on this engine, so it is put back for whatever
  // runs next in the process.
  Time::setTimeScale(1);
}

class Hooks : public EngineSystem {
 public:
  // Must be set before the first Step, because every hook writes through it.
  std::vector<std::string>* log;
  void PollEvents(Engine&) override { log->push_back("events"); }
  void PollServices(Engine&) override { log->push_back("services"); }
  void PhysicsStep(Engine&, float) override { log->push_back("physics"); }
  void AfterPhysicsStep(Engine&) override { log->push_back("contacts"); }
  void Advance(Engine&) override { log->push_back("advance"); }
  void Render(Engine&) override { log->push_back("render"); }
};

class Recorder : public Behaviour {
 public:
  std::vector<std::string>* log;
  void Start() override { log->push_back("start"); }
  void Update() override { log->push_back("update"); }
  void FixedUpdate() override { log->push_back("fixed"); }
};

class Router : public PointerRouter {
 public:
  std::vector<std::string>* log;
  bool Route(const PointerEvent&) override {
    log->push_back("pointer");
    return true;
  }
};

TEST(LoopTest, OneFrameRunsItsStagesInOrder) {
  std::vector<std::string> log;
  Engine engine;
  Hooks hooks;
  hooks.log = &log;
  Router router;
  router.log = &log;
  engine.AddSystem(&hooks);
  engine.AddPointerRouter(&router);
  engine.scene().CreateObject("r")->AddComponent<Recorder>()->log = &log;
  engine.PushPointer({});
  engine.Step(0.02);
  // A frame of 0.02 is exactly one fixed step, so fixed, physics and contacts show once each.
  EXPECT_EQ(log, (std::vector<std::string>{"events", "pointer", "services", "start", "update", "fixed", "physics",
                                           "contacts", "advance", "render"}));
}

// Lookups are remembered per type, so a system added or removed later must still be seen.
TEST(LoopTest, FindSystemSeesSystemsAddedAndRemovedAfterALookup) {
  Engine engine;
  // A miss is a lookup too: if it were still remembered after AddSystem, the next call would give
  // null again.
  EXPECT_EQ(engine.FindSystem<Hooks>(), nullptr);
  Hooks hooks;
  engine.AddSystem(&hooks);
  EXPECT_EQ(engine.FindSystem<Hooks>(), &hooks);
  EXPECT_EQ(engine.FindSystem<EngineSystem>(), &hooks) << "found through its base too";
  engine.RemoveSystem(&hooks);
  EXPECT_EQ(engine.FindSystem<Hooks>(), nullptr);
  EXPECT_EQ(engine.FindSystem<EngineSystem>(), nullptr);
}

}  // namespace

namespace platform {
namespace {

TEST(LoopTest, AKeyIsDownForExactlyTheFrameAfterItsPress) {
  Engine engine;
  int seen = 0;
  struct Probe : Behaviour {
    int* seen = nullptr;
    void Update() override {
      if (Keyboard::GetKeyDown('b')) ++*seen;
    }
  };
  engine.scene().CreateObject("probe")->AddComponent<Probe>()->seen = &seen;
  engine.Step(1.0 / 60);
  // The press waits for the next Step, shows during that frame's Update and is gone in the one
  // after, so three frames count it once.
  Keyboard::PushKeyDown('b');
  EXPECT_FALSE(Keyboard::GetKeyDown('b')) << "not before the frame takes it";
  engine.Step(1.0 / 60);
  EXPECT_EQ(seen, 1);
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  EXPECT_EQ(seen, 1) << "one press, one frame";
  EXPECT_FALSE(Keyboard::GetKeyDown('x'));
}

}  // namespace
}  // namespace platform
