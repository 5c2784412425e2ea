/*
 * Drives M_AudioManager against an output device that only writes down what it is asked to play,
 * so the tests can count plays and read volumes without real sound. The fixture names each clip
 * after its AUDIOTYPE, and that name ties a recorded play to the sound requested. Throttles are
 * tested by stepping the engine, which moves the clock on. The last test leaves the fixture aside
 * and checks the shipped sound library and that a player can fill its clips from it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/M_AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"

namespace Plonq::test {
namespace {

// Records what the sound player asks the output to play.
class RecordingDevice : public platform::AudioDevice {
 public:
  struct Play {
    std::string clip;
    float volume;
    bool loop;
  };
  bool isNull() const override { return false; }
  VoiceId Play(std::shared_ptr<const platform::AudioClip> clip, float volume, bool loop) override {
    // A null clip is recorded under an empty name, so a play without a clip still shows up in
    // `plays`.
    plays.push_back({clip ? clip->name() : "", volume, loop});
    return ++next_;
  }
  // Stopping leaves `plays` untouched: the list is a history of starts, not of what still sounds.
  void Stop(VoiceId) override {}
  void StopAll() override {}
  void SetVolume(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void setMasterVolume(float) override {}

  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& p : plays) n += p.clip == clip;
    return n;
  }
  // The keyword `struct` is needed, since the method Play hides the type of the same name.
  std::vector<struct Play> plays;

 private:
  VoiceId next_ = 0;
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  SoundPlayerTest() {
    auto recorder = std::make_unique<RecordingDevice>();
    // The context takes over the device on the next line; this raw pointer stays usable until the
    // destructor removes it.
    device = recorder.get();
    platform::Context::Set<platform::AudioDevice>(std::move(recorder));
    platform::GameObject* go = engine.scene().CreateObject("M_AudioManager");
    source = go->AddComponent<platform::AudioSource>();
    source->loop = true;
    // A volume other than 1 shows how often it was applied to a play.
    source->volume = 0.8f;
    audio = go->AddComponent<M_AudioManager>();
    audio->audioSource = source;
    for (int i = 0; i < kAudioTypeCount; ++i) {
      const auto type = static_cast<AUDIOTYPE>(i);
      audio->ClipOf(type) = Tone(std::string(M_AudioManager::Name(type)));
    }
    // The second main tune has no AUDIOTYPE, so the loop above does not reach it.
    audio->MainBGM2 = Tone("MainBGM2");
    engine.Step(1.0 / 60);
  }
  ~SoundPlayerTest() override {
    // The scene's objects go first, while the device they may still call is registered.
    engine.scene().Clear();
    platform::Context::Remove<platform::AudioDevice>();
  }

  static std::shared_ptr<const platform::AudioClip> Tone(std::string name) {
    platform::AudioClip::Recipe recipe;
    recipe.length = 0.05f;
    return platform::AudioClip::Synthesize(std::move(name), recipe);
  }
  void RunFor(double seconds) {
    // Time moves in whole frames, so 0.05 s takes three steps and 0.07 s takes five. The small
    // slack keeps rounding from adding a frame.
    const double end = platform::Time::time() + seconds - 1e-9;
    while (platform::Time::time() < end) engine.Step(1.0 / 60);
  }

  platform::Engine engine;
  RecordingDevice* device = nullptr;
  platform::AudioSource* source = nullptr;
  M_AudioManager* audio = nullptr;
};

TEST_F(SoundPlayerTest, MoneyHitsPlayAtMostOncePerTenthOfASecond) {
  audio->PlayAudio(AUDIOTYPE::HitMoney);
  RunFor(0.05);
  audio->PlayAudio(AUDIOTYPE::HitMoney);
  EXPECT_EQ(device->Count("HitMoney"), 1);
  RunFor(0.07);  // 0.12 s after the first
  audio->PlayAudio(AUDIOTYPE::HitMoney);
  EXPECT_EQ(device->Count("HitMoney"), 2);
}

TEST_F(SoundPlayerTest, EachHitFamilyHasItsOwnThrottle) {
  audio->PlayAudio(AUDIOTYPE::HitGlass);
  audio->PlayAudio(AUDIOTYPE::HitGlass2);  // shares the glass flag
  audio->PlayAudio(AUDIOTYPE::HitCoin);
  audio->PlayAudio(AUDIOTYPE::HitMoney);
  audio->PlayAudio(AUDIOTYPE::HitCoin);
  EXPECT_EQ(device->Count("HitGlass"), 1);
  EXPECT_EQ(device->Count("HitGlass2"), 0);
  EXPECT_EQ(device->Count("HitCoin"), 1);
  EXPECT_EQ(device->Count("HitMoney"), 1);
  RunFor(0.07);  // the glass gap is shorter than the hit gap
  // Five frames, about 0.083 s, are past the glass gap but not the tenth of a second between hits,
  // so the coin is still refused.
  audio->PlayAudio(AUDIOTYPE::HitGlass2);
  audio->PlayAudio(AUDIOTYPE::HitCoin);
  EXPECT_EQ(device->Count("HitGlass2"), 1);
  EXPECT_EQ(device->Count("HitCoin"), 1);
}

TEST_F(SoundPlayerTest, ThrottledHitsUseTheirOwnVolumes) {
  audio->PlayAudio(AUDIOTYPE::HitCoin);
  audio->PlayAudio(AUDIOTYPE::HitMoney);
  audio->PlayAudio(AUDIOTYPE::Boom);
  ASSERT_EQ(device->plays.size(), 3u);
  // The source is at 0.8: a coin plays at 0.8 * 0.5 = 0.4, money at 0.8 and the boom at 0.8 * 0.8
  // = 0.64.
  EXPECT_NEAR(device->plays[0].volume, 0.8f * 0.5f, 1e-5f);
  EXPECT_NEAR(device->plays[1].volume, 0.8f, 1e-5f);
  EXPECT_NEAR(device->plays[2].volume, 0.8f * 0.8f, 1e-5f) << "other one-shots apply the volume twice";
}

TEST_F(SoundPlayerTest, MusicKeepsPlayingUnlessItIsTheBonusTune) {
  audio->PlayAudio(AUDIOTYPE::MainBGM);
  // Either main tune may have been picked, so the test keeps the pointer rather than expect a
  // name.
  const auto chosen = source->clip;
  ASSERT_TRUE(chosen);
  audio->PlayAudio(AUDIOTYPE::MainBGM);
  EXPECT_EQ(source->clip, chosen);
  EXPECT_EQ(device->plays.size(), 1u) << "a main tune already on is not restarted";

  audio->PlayAudio(AUDIOTYPE::BlColorBallBGM);
  audio->PlayAudio(AUDIOTYPE::BlColorBallBGM);
  EXPECT_EQ(device->Count("BlColorBallBGM"), 1);

  audio->PlayAudio(AUDIOTYPE::BonusTimeBGM);
  audio->PlayAudio(AUDIOTYPE::BonusTimeBGM);
  EXPECT_EQ(device->Count("BonusTimeBGM"), 2) << "the bonus tune restarts";

  audio->PlayAudio(AUDIOTYPE::MainBGM);
  EXPECT_TRUE(source->clip == audio->ClipOf(AUDIOTYPE::MainBGM) || source->clip == audio->MainBGM2);
}

TEST_F(SoundPlayerTest, BothMainTunesGetChosen) {
  std::map<std::string, int> picks;
  for (int i = 0; i < 40; ++i) {
    // Needed for a new draw, because a main tune that is already on would be kept and every round
    // would count the same pick.
    audio->StopAudio();
    audio->PlayAudio(AUDIOTYPE::MainBGM);
    ASSERT_TRUE(source->clip);
    ++picks[source->clip->name()];
  }
  EXPECT_GT(picks["MainBGM"], 0);
  EXPECT_GT(picks["MainBGM2"], 0);
}

TEST_F(SoundPlayerTest, MissingClipsAndSourcePlayNothing) {
  audio->ClipOf(AUDIOTYPE::Wave).reset();
  audio->PlayAudio(AUDIOTYPE::Wave);
  audio->PlayAudio(static_cast<AUDIOTYPE>(99));
  EXPECT_TRUE(device->plays.empty());
  audio->audioSource = nullptr;
  audio->PlayAudio(AUDIOTYPE::Boom);
  audio->PlayAudio(AUDIOTYPE::HitCoin);
  EXPECT_TRUE(device->plays.empty());
}

TEST(SoundLibrary, TheShippedTableHasAShortClipForEverySound) {
  platform::Application::Configure({"id", "1", "p", "", "", PLONQ_ASSETS_DIR});
  plonq::test::LogCapture log;
  platform::AudioLibrary library;
  library.Load();
  EXPECT_EQ(log.Problems(), 0);
  std::vector<std::string> names{"MainBGM2"};
  for (int i = 0; i < kAudioTypeCount; ++i)
    names.emplace_back(M_AudioManager::Name(static_cast<AUDIOTYPE>(i)));
  for (const std::string& name : names) {
    auto clip = library.Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.02f) << name;
    // Tunes are exempt from the upper limit only; the lower one holds for them too.
    const bool music = name == "MainBGM" || name == "MainBGM2" || name == "BlColorBallBGM" ||
                       name == "BlColorBallRun" || name == "BonusTimeBGM";
    if (!music) {
      EXPECT_LT(clip->length(), 1.5f) << name << " is no short effect";
    }
  }

  platform::Engine engine;
  auto* player = engine.scene().CreateObject("M_AudioManager")->AddComponent<M_AudioManager>();
  player->FillClips(library);
  for (int i = 0; i < kAudioTypeCount; ++i) EXPECT_TRUE(player->clips[static_cast<size_t>(i)]) << i;
  EXPECT_TRUE(player->MainBGM2);
  engine.scene().Clear();
}

}  // namespace
}  // namespace Plonq::test
