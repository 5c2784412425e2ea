// The library's music, sound and vibration switches and the accumulating value.
#include <gtest/gtest.h>

#include "helpers/zell/Vibration.h"
#include "helpers/zell/audio/AudioNode.h"
#include "helpers/zell/audio/Music.h"
#include "helpers/zell/audio/Sound.h"
#include "helpers/zell/audio/State.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Context.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/helpers/zell/zell_fixture.h"

namespace {

using Zell::Vibration;
using Zell::Audio::Music;
using Zell::Audio::Sound;

// Music, Sound and Vibration hold their state statically, so it outlives a test; set-up and
// tear-down bring it back to a known point.
class SwitchTest : public zelltest::ZellTest {
 protected:
  void SetUp() override {
    ZellTest::SetUp();
    // The empty store has to be in place before the ReadState calls, which then find no keys and
    // fall back to the defaults.
    prefs = platform::Context::Set(platform::PrefsStore::OpenInMemory());
    // As on a fresh install: each switch reads its key on first use.
    Music::ReadState();
    Sound::ReadState();
    Vibration::ReadState();
    platform::AudioClip::Recipe recipe;
    recipe.length = 10;
    clip = platform::AudioClip::Synthesize("tone", recipe);
  }
  void TearDown() override {
    // Puts back the default states, which differ: music and sound start on, vibration starts off.
    Music::SwitchOn();
    Sound::SwitchOn();
    Vibration::SwitchOff();
    platform::Context::Remove<platform::PrefsStore>();
    ZellTest::TearDown();
  }
  platform::AudioSource* Source(const std::string& name = "src") {
    auto* s = scene().CreateObject(name)->AddComponent<platform::AudioSource>();
    s->clip = clip;
    return s;
  }
  platform::PrefsStore* prefs = nullptr;
  std::shared_ptr<platform::AudioClip> clip;
};

TEST_F(SwitchTest, FreshInstallDefaultsAndFirstChangeStoresOne) {
  EXPECT_EQ(Music::state(), Music::State::ENABLE);
  EXPECT_EQ(Sound::state(), Sound::State::ENABLE);
  EXPECT_EQ(Vibration::state(), Vibration::State::DISABLE);
  // Reading a switch does not write its key; only a change does.
  EXPECT_FALSE(prefs->HasKey("states.music"));

  EXPECT_EQ(Music::ChangeState(), Music::State::DISABLE);
  EXPECT_EQ(Sound::ChangeState(), Sound::State::DISABLE);
  EXPECT_EQ(Vibration::ChangeState(), Vibration::State::ENABLE);
  // The stored number tells whether the switch was moved from its default, not whether it is on: 1
  // means off for music and sound but on for vibration. Changing music back to its default stores
  // 0.
  EXPECT_EQ(prefs->GetInt("states.music", -1), 1);
  EXPECT_EQ(prefs->GetInt("states.sound", -1), 1);
  EXPECT_EQ(prefs->GetInt("states.vibration", -1), 1);

  EXPECT_EQ(Music::ChangeState(), Music::State::ENABLE);
  EXPECT_EQ(prefs->GetInt("states.music", -1), 0);
  // SwitchOn and SwitchOff change the running process only.
  Sound::SwitchOn();
  EXPECT_EQ(prefs->GetInt("states.sound", -1), 1);
  // A later start reads the stored keys.
  Vibration::SwitchOff();
  Vibration::ReadState();
  EXPECT_EQ(Vibration::state(), Vibration::State::ENABLE);

  int vibrations = 0;
  Vibration::haptics = [&](Vibration::Style) { ++vibrations; };
  Vibration::Vibrate(Vibration::Style::HEAVY);
  Vibration::SwitchOff();
  Vibration::Vibrate(Vibration::Style::HEAVY);
  // The handler holds a reference to the local counter, so it must be cleared before the test
  // returns.
  Vibration::haptics = nullptr;
  EXPECT_EQ(vibrations, 1);
  EXPECT_FALSE(Vibration::Support());
}

TEST_F(SwitchTest, MusicOffLeavesSourcesAloneButStopsThem) {
  auto* s = Source();
  s->volume = 0.3f;
  Music::SwitchOff();
  // With music off, neither the volume 0.9 and pitch 2 given here nor the fade's start volume of 0
  // may reach the source.
  Music::Play(s, 0.9f, 2);
  Music::Fade(s, 1, 0, 1, nullptr);
  Steps(5);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.3f);
  EXPECT_FLOAT_EQ(s->pitch, 1);

  Music::SwitchOn();
  Music::Play(s);
  EXPECT_TRUE(s->isPlaying());
  // Leaves the playing source switched off after a full off and on cycle; Stop must still end it
  // although music is disabled.
  Music::SwitchOff();
  Music::SwitchOn();
  Music::SwitchOff();
  Music::Stop(s);
  EXPECT_FALSE(s->isPlaying());
  Music::Play(nullptr);  // ignored
}

// Every source is reached, not only the library's own (an inactive source of
// ours has stopped already, so there is nothing of it to pause).
TEST_F(SwitchTest, MusicSwitchPausesEverySource) {
  auto* a = Source("a");
  auto* b = scene()
                .CreateObject("elsewhere", &WorldNode("other")->transform())
                ->AddComponent<platform::AudioSource>();
  b->clip = clip;
  a->Play();
  b->Play();
  Music::SwitchOff();
  EXPECT_TRUE(a->isPaused());
  EXPECT_TRUE(b->isPaused());
  Music::SwitchOn();
  EXPECT_FALSE(a->isPaused());
  EXPECT_FALSE(b->isPaused());

  // Sound's switch does not touch sources.
  Sound::SwitchOff();
  EXPECT_FALSE(a->isPaused());
}

TEST_F(SwitchTest, SoundPlaySetsVolumeOrPitch) {
  auto* s = Source();
  s->pitch = 1.5f;
  // A pitch that is not given leaves the source's own 1.5 in place.
  Sound::Play(s, 0.5f);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_FLOAT_EQ(s->pitch, 1.5f);
  // A volume of -1 means leave it alone, so 0.5 stays and only the pitch changes.
  Sound::Play(s, -1, 2);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_FLOAT_EQ(s->pitch, 2);
  EXPECT_TRUE(s->isPlaying());

  auto* parent = WorldNode("parent");
  parent->transform().setPosition({4, 5, 0});
  Sound::Play(parent, s);
  EXPECT_FLOAT_EQ(s->transform().position().x, 4);
}

TEST_F(SwitchTest, FadeRunsTheVolumeAndThenTheAction) {
  auto* s = Source();
  platform::AudioSource* done = nullptr;
  // The fade starts the source itself and sets the start volume at once, before a frame has run.
  Sound::Fade(s, 1, 0.2f, 0.8f, [&](platform::AudioSource* src) { done = src; });
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.2f);
  Run(0.5);
  EXPECT_GT(s->volume, 0.2f);
  EXPECT_LT(s->volume, 0.8f);
  // 0.5 s and 0.7 s add up to 1.2 s, past the one-second fade, so the end volume is exact and the
  // action has run.
  Run(0.7);
  EXPECT_FLOAT_EQ(s->volume, 0.8f);
  EXPECT_EQ(done, s);

  // A fade whose source goes is dropped with it.
  auto* gone = Source("gone");
  int calls = 0;
  Sound::Fade(gone, 1, 0, 1, [&](platform::AudioSource*) { ++calls; });
  scene().Destroy(&gone->gameObject());
  Run(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(SwitchTest, AccumulatingValueResetsAfterItsPause) {
  Zell::Audio::State st;
  // Calls closer together than 0.5 s add up: the first gives 1.0, the one 0.2 s later 1.1. After a
  // gap of 0.6 s the value starts again at 1.0 and the index at 1.
  st.pause = 0.5;
  st.Reset();
  EXPECT_DOUBLE_EQ(st.Update(0.1), 1.0);
  Run(0.2);
  EXPECT_DOUBLE_EQ(st.Update(0.1), 1.1);
  Run(0.6);
  EXPECT_DOUBLE_EQ(st.Update(0.1), 1.0);
  EXPECT_EQ(st.index, 1);

  // With the default pause the value does not expire: five seconds later the second call still
  // adds 0.25 to 1 and the index reaches 2.
  Zell::Audio::State never;
  never.Reset();
  never.Update(0.25);
  Run(5);
  EXPECT_DOUBLE_EQ(never.Update(0.25), 1.25);
  EXPECT_EQ(never.index, 2);
}

TEST_F(SwitchTest, AudioNodeJoinsItsParent) {
  auto* parent = WorldNode("parent");
  parent->transform().setPosition({10, 0, 0});
  Zell::Audio::AudioNode* node = nullptr;
  {
    // The parent is assigned after AddComponent but before the scope closes; the join is checked
    // only once the scope has ended.
    platform::Scene::BuildScope scope(scene());
    auto* go = scene().CreateObject("audio");
    go->transform().setLocalPosition({1, 2, 0});
    node = go->AddComponent<Zell::Audio::AudioNode>();
    node->parent = parent;
  }
  EXPECT_EQ(node->transform().parent(), &parent->transform());
  // Joining keeps the local offset rather than the world position, so the world x becomes 10 + 1 =
  // 11.
  EXPECT_FLOAT_EQ(node->transform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(node->transform().position().x, 11);
}

}  // namespace
