/*
 * Plays skeleton animations, sprite frame sequences and particle effects in steps of a tenth of a
 * second and checks their events, their state and what they draw. The fixture registers a skeleton
 * with known durations and starts one component on it, so each test can tell from the durations in
 * which step an event is due. Listeners write into locals, which lets a test check both the number
 * and the order of calls. Skeleton data, the look table and the time scale are shared by the whole
 * process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/render/LookTable.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/ParticleEffect.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

using platform::testing::UiTest;

class AnimationTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The expected counts below rest on these durations: win 0.5 s, idle 0.25 s, jump 0.3 s.
    SkeletonData::Register("hero", {{"win", 0.5f}, {"idle", 0.25f}, {"jump", 0.3f}}, {"default", "gold"});
    skel = scene().CreateObject("hero")->AddComponent<SkeletonAnimation>();
    skel->setSkeletonName("hero");
    // The component has started before a test body runs, so tests can set animations straight
    // away.
    Step();  // Start
  }
  void TearDown() override {
    // Static state outlives the scene; a test that fails half way would otherwise hand its time
    // scale to the next one.
    SkeletonData::Clear();
    Time::setTimeScale(1);
  }
  // Steps of a tenth of a second.
  void Seconds(int tenths) {
    // Ten small steps and one step of a second are not the same here: completions and queue
    // changes are checked between steps.
    for (int i = 0; i < tenths; ++i) engine.Step(0.1);
  }

  SkeletonAnimation* skel = nullptr;
};

TEST_F(AnimationTest, NonLoopingEntryCompletesOnceAfterItsDuration) {
  auto e = skel->SetAnimation(0, "win", false);
  int completes = 0;
  e->onComplete.AddListener([&](TrackEntry&) { ++completes; });
  Seconds(4);
  EXPECT_EQ(completes, 0) << "0.4 s of 0.5";
  Seconds(2);
  EXPECT_EQ(completes, 1);
  Seconds(20);
  EXPECT_EQ(completes, 1) << "a finished entry holds without firing again";
  EXPECT_TRUE(e->IsComplete());
  EXPECT_EQ(skel->currentAnimation(), "win");
}

TEST_F(AnimationTest, LoopingEntryCompletesEveryPass) {
  auto e = skel->SetAnimation(0, "idle", true);
  std::vector<int> passes;
  // The counter is already raised when the listener runs, so the first pass reports 1.
  e->onComplete.AddListener([&](TrackEntry& t) { passes.push_back(t.completions); });
  Seconds(6);  // 0.6 s of 0.25 s passes
  EXPECT_EQ(passes, (std::vector<int>{1, 2}));
  // 1.1 s in total holds four whole passes of 0.25 s; the fifth ends at 1.25 s, inside the next
  // three steps.
  Seconds(5);
  EXPECT_EQ(passes, (std::vector<int>{1, 2, 3, 4}));
  // The state-wide listener hears every entry too.
  int all = 0;
  skel->state().onComplete.AddListener([&](TrackEntry&) { ++all; });
  Seconds(3);
  EXPECT_EQ(all, 1);
}

TEST_F(AnimationTest, QueuedEntriesFollowTheCurrentOne) {
  std::vector<std::string> events;
  auto& st = skel->state();
  // Listeners sit on the state, not on an entry, so one list shows the order across entries: the
  // old one completes and ends before the new one starts.
  st.onStart.AddListener([&](TrackEntry& t) { events.push_back("start " + t.animation); });
  st.onEnd.AddListener([&](TrackEntry& t) { events.push_back("end " + t.animation); });
  st.onComplete.AddListener([&](TrackEntry& t) { events.push_back("complete " + t.animation); });
  skel->SetAnimation(0, "win", false);
  skel->AddAnimation(0, "idle", true);
  Seconds(4);
  EXPECT_EQ(skel->currentAnimation(), "win");
  // At 0.6 s win has passed its 0.5 s and the queue has moved on.
  Seconds(2);
  EXPECT_EQ(skel->currentAnimation(), "idle");
  EXPECT_EQ(events, (std::vector<std::string>{"start win", "complete win", "end win", "start idle"}));

  // Queued after a looping entry: takes over at the end of the running pass.
  events.clear();
  skel->AddAnimation(0, "jump", false);
  // Idle has run 0.2 s at most and its pass lasts 0.25 s, so jump still waits. Three more steps
  // take it past that end.
  Seconds(1);
  EXPECT_EQ(skel->currentAnimation(), "idle");
  Seconds(3);
  EXPECT_EQ(skel->currentAnimation(), "jump");

  // A positive delay counts from the start of the entry before it.
  skel->SetAnimation(0, "win", false);
  // Idle is due 0.2 s after win starts, so it cuts win off before its 0.5 s are over.
  skel->AddAnimation(0, "idle", true, 0.2f);
  Seconds(3);
  EXPECT_EQ(skel->currentAnimation(), "idle");
}

TEST_F(AnimationTest, CallbacksMayReplaceTheAnimation) {
  auto e = skel->SetAnimation(0, "win", false);
  int completes = 0;
  // Replaces the entry from inside its own completion event. The old entry must still end, and
  // just once, while the track goes on with the new one.
  e->onComplete.AddListener([&](TrackEntry&) {
    ++completes;
    skel->SetAnimation(0, "idle", true);
  });
  int ended = 0;
  e->onEnd.AddListener([&](TrackEntry&) { ++ended; });
  Seconds(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(skel->currentAnimation(), "idle");
  skel->state().ClearTrack(0);
  EXPECT_EQ(skel->currentAnimation(), "");
}

TEST_F(AnimationTest, TimeScalesAndUnknownNames) {
  struct Case {
    float gameScale, skeletonScale;
    bool unscaled;
    int tenths;
    int completes;
  };
  // Time on the track is steps x game scale x skeleton scale, and unscaled time leaves the game
  // scale out. Row two: 0.3 s x 2 = 0.6 s, past the 0.5 s of win. Row four runs 0.6 s although the
  // game stands still.
  const Case cases[] = {
      {1, 1, false, 4, 0}, {1, 2, false, 3, 1}, {0, 1, false, 10, 0}, {0, 1, true, 6, 1}, {2, 1, false, 3, 1},
  };
  for (const Case& c : cases) {
    Time::setTimeScale(c.gameScale);
    skel->timeScale = c.skeletonScale;
    skel->useUnscaledTime = c.unscaled;
    // A fresh entry starts at zero in each round. It also replaces the previous one before time
    // moves on, so the old listener is not called after its counter has gone out of scope.
    auto e = skel->SetAnimation(0, "win", false);
    int completes = 0;
    e->onComplete.AddListener([&](TrackEntry&) { ++completes; });
    Seconds(c.tenths);
    EXPECT_EQ(completes, c.completes) << c.gameScale << " " << c.skeletonScale << " " << c.unscaled;
  }
  Time::setTimeScale(1);
  skel->timeScale = 1;
  skel->useUnscaledTime = false;

  // Animations the table does not know last the default second.
  auto odd = skel->SetAnimation(1, "unknown", false);
  EXPECT_FLOAT_EQ(odd->duration, SkeletonData::kDefaultDuration);
  // The entry belongs to no track, so callers can add listeners without a null check while the
  // state stays unchanged.
  auto bad = skel->SetAnimation(-1, "win", false);
  ASSERT_NE(bad, nullptr) << "a bad track still yields an entry";
  EXPECT_EQ(skel->state().GetCurrent(-1), nullptr);
}

TEST_F(AnimationTest, SkeletonsDrawTheLookThatStandsInForTheirAnimation) {
  // Per animation first, then the skeleton's own look; without either nothing is drawn (never the
  // animation's name, which is no picture for a player).
  LookTable& looks = LookTable::Instance();
  ASSERT_TRUE(looks.LoadJson(R"({"hero/win": {"shape": "star"}, "hero": {"shape": "circle"}})", "test"));
  skel->SetAnimation(0, "win", false);
  DrawList list;
  skel->CollectDraws(list);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].look, "hero/win");
  EXPECT_TRUE(list.commands()[0].text.empty());
  EXPECT_EQ(list.commands()[0].space, DrawSpace::World);

  auto* g = MakeRect(root(), "ui hero", {}, {300, 300})->gameObject().AddComponent<SkeletonGraphic>();
  g->setSkeletonName("hero");
  g->startingAnimation = "idle";
  // Lets the new component start and take up startingAnimation.
  Step();
  std::vector<DrawCmd> draws = Draws();
  // One command, although the world skeleton is still in the scene: Draws leaves world commands
  // out.
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].look, "hero") << "no look for idle: the skeleton's own";
  // 300 canvas units at scale 0.5 are 150 pixels.
  EXPECT_NEAR(draws[0].size.x, 150, 1e-3);

  g->setSkeletonName("villain");
  EXPECT_TRUE(Draws().empty()) << "no look at all";
  // The table is a singleton, so the default looks are loaded again for later tests.
  looks.LoadFile(LookTable::DefaultPath());
}

TEST_F(AnimationTest, FrameAnimatorStepsFramesAndChainsStates) {
  Image* img = MakeImage(root(), "coin", {}, {100, 100});
  auto* anim = img->gameObject().AddComponent<FrameAnimator>();
  // Four frames at 10 per second last 0.4 s, which puts coin2 on show after 0.2 s. The overload
  // below takes a duration and no frames.
  anim->AddState("spin", {"coin0", "coin1", "coin2", "coin3"}, 10, false, "idle");
  anim->AddState("idle", 0.5f, true);
  std::vector<std::string> done;
  anim->onComplete.AddListener([&](const std::string& s) { done.push_back(s); });
  EXPECT_FALSE(anim->Play("missing"));
  ASSERT_TRUE(anim->Play("spin"));
  // Play shows the first frame itself, before a step has run.
  EXPECT_EQ(img->sprite(), "coin0");
  Seconds(2);
  EXPECT_EQ(img->sprite(), "coin2");
  Seconds(2);
  EXPECT_EQ(done, std::vector<std::string>{"spin"});
  EXPECT_EQ(anim->currentState(), "idle") << "goes on to its next state";
  EXPECT_TRUE(anim->isPlaying());
  // 1.1 s covers two passes of idle at 0.5 s each, and the looping state reports both.
  Seconds(11);
  EXPECT_EQ(done, (std::vector<std::string>{"spin", "idle", "idle"}));
  anim->speed = 0;
  Seconds(10);
  EXPECT_EQ(done.size(), 3u);
}

TEST_F(AnimationTest, ParticleEffectPlaysForItsDuration) {
  GameObject* go = scene().CreateObject("burst");
  auto* fx = go->AddComponent<ParticleEffect>();
  fx->duration = 0.5f;
  fx->look = "spark";
  int stopped = 0;
  fx->onStopped.AddListener([&] { ++stopped; });
  EXPECT_TRUE(fx->isPlaying()) << "plays when enabled";
  DrawList list;
  fx->CollectDraws(list);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].look, "spark");
  Seconds(6);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(stopped, 1);

  fx->loop = true;
  fx->Play();
  // More than two durations pass without a stop event; a looping effect reports it on Stop.
  Seconds(12);
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_EQ(stopped, 1);
  fx->Stop();
  EXPECT_EQ(stopped, 2);

  fx->loop = false;
  fx->stopAction = ParticleEffect::StopAction::Destroy;
  fx->Play();
  // Taken before the effect ends, because go is a bare pointer and cannot tell that its object is
  // gone.
  Ref<GameObject> ref(go);
  Seconds(6);
  EXPECT_FALSE(ref) << "destroyed when done";
}

}  // namespace
