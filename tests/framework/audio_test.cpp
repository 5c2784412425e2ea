/*
 * Checks the AudioManager through the Vanta facade, with a real Engine and AssetStore and small
 * generated clips. SetUp writes the settings and clips and installs the store with its catalog
 * before it initializes Vanta, whose managers then find them in place. A first play of an address
 * needs a load, so tests step some frames before they look at the sources. All sources sit on one
 * carrier object, music and ambience first and the sounds after them, which is why index 2 is the
 * first sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "platform/engine/Engine.h"
#include "platform/resources/AssetStore.h"
#include "tests/support/LogCapture.h"

namespace fwaudio {
using Corlane::Vanta;
using Corlane::Audio::AudioManager;
using plonq::test::LogCapture;

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[\"Corlane.Audio.AudioManager\"]");
    world.WriteAsset("clips/beep.json", R"({"waveform": "square", "frequency": 880, "length": 0.2})");
    world.WriteAsset("clips/theme.json", R"({"waveform": "sine", "frequency": 220, "length": 2})");
    world.WriteAsset("clips/broken.json", R"({"waveform": "no such wave"})");
    // The engine takes ownership, so store is a borrowed pointer that must not be used after the
    // engine is gone.
    store = static_cast<platform::AssetStore*>(engine.AdoptSystem(std::make_unique<platform::AssetStore>()));
    // Music/Theme and Amb/Wind are two addresses of one file, and Sfx/Broken names a file that
    // exists but makes no clip.
    store->SetCatalog({{"Sfx/Beep", {{"type", "json"}, {"path", "clips/beep.json"}}},
                       {"Music/Theme", {{"type", "json"}, {"path", "clips/theme.json"}}},
                       {"Amb/Wind", {{"type", "json"}, {"path", "clips/theme.json"}}},
                       {"Sfx/Broken", {{"type", "json"}, {"path", "clips/broken.json"}}}});
    Vanta::Initialize();
    audio = Vanta::AudioMgr();
    ASSERT_NE(audio, nullptr);
  }
  // Runs before the fixture's members are destroyed, so Vanta shuts down while the engine and the
  // assets folder still exist.
  void TearDown() override { Vanta::Shutdown(); }
  // Frames have a fixed length of 1/60 s: 30 of them make 0.5 s, which outlasts the 0.2 s beep but
  // not the 2 s theme.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // Counts idle sources as well as playing ones.
  size_t SourcesOnCarrier() { return audio->gameObject()->GetComponents<platform::AudioSource>().size(); }

  fwtest::TempWorld world;
  platform::Engine engine;
  platform::AssetStore* store = nullptr;
  AudioManager* audio = nullptr;
};

TEST_F(Audio, VolumesAreProductsOfTheMainVolumeAndClamped) {
  EXPECT_EQ(audio->gameObject()->name(), "Vanta.AudioManager");
  Vanta::PlayMusic("Music/Theme");
  Vanta::PlaySound("Sfx/Beep");
  Frames(3);
  ASSERT_TRUE(audio->musicSource()->isPlaying());
  // The 0.5 comes from the main volume alone: setting that to 1 below lifts all three kinds of
  // source to 1, so their own volumes start at 1.
  EXPECT_FLOAT_EQ(audio->musicSource()->volume, 0.5f);
  auto sounds = audio->gameObject()->GetComponents<platform::AudioSource>();
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_FLOAT_EQ(sounds[2]->volume, 0.5f);

  audio->SetMainVolume(1);
  EXPECT_FLOAT_EQ(audio->musicSource()->volume, 1);
  EXPECT_FLOAT_EQ(audio->ambienceSource()->volume, 1);
  EXPECT_FLOAT_EQ(sounds[2]->volume, 1);
  audio->SetMusicVolume(2);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 1);
  audio->SetMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(audio->musicSource()->volume, 0.25f);
  // A value below the range becomes 0 and silences the sound that is already playing, without
  // touching the sound volume itself.
  audio->SetMainVolume(-3);
  EXPECT_FLOAT_EQ(audio->MainVolume(), 0);
  EXPECT_FLOAT_EQ(sounds[2]->volume, 0);
}

TEST_F(Audio, AZeroSoundVolumeSilencesAndSkipsSoundsButATinyOneStillPlays) {
  Vanta::PlaySound("Sfx/Beep");
  Frames(3);
  auto* playing = audio->gameObject()->GetComponents<platform::AudioSource>()[2];
  audio->SetSoundVolume(0);
  EXPECT_FLOAT_EQ(playing->volume, 0);
  // Lets the silenced beep run out, so that the count of zero below speaks for the skipped sound
  // too.
  Frames(30);
  // This address has not been loaded yet; a cached clip would show no pending load even if it were
  // played.
  Vanta::PlaySound("Music/Theme");
  EXPECT_EQ(store->pendingCount(), 0u);  // not even a load
  Frames(3);
  EXPECT_EQ(audio->playingSoundSources(), 0u);
  EXPECT_FALSE(audio->IsCached("Music/Theme"));

  // Only an exact zero skips a sound: 0.001, or 0.0005 after the main volume of 0.5, still gets a
  // source.
  audio->SetSoundVolume(0.001f);
  Vanta::PlaySound("Sfx/Beep");
  Frames(2);
  EXPECT_EQ(audio->playingSoundSources(), 1u);
  EXPECT_EQ(audio->PlayingCount("Sfx/Beep"), 1);
}

TEST_F(Audio, FourOverlappingSoundsLeaveThreeIdleSources) {
  for (int i = 0; i < 4; ++i) Vanta::PlaySound("Sfx/Beep");
  Frames(3);
  EXPECT_EQ(audio->playingSoundSources(), 4u);
  EXPECT_EQ(audio->PlayingCount("Sfx/Beep"), 4);
  // Music and ambience plus four sounds.
  EXPECT_EQ(SourcesOnCarrier(), 6u);
  Frames(30);  // the 0.2 s clips have ended
  EXPECT_EQ(audio->playingSoundSources(), 0u);
  EXPECT_EQ(audio->idleSoundSources(), 3u);
  EXPECT_EQ(audio->PlayingCount("Sfx/Beep"), 0);
  // The surplus fourth sound source needs this frame to leave the carrier, so six become five.
  Frames(1);
  EXPECT_EQ(SourcesOnCarrier(), 5u);  // music, ambience and three idle ones

  // The next burst reuses the idle sources first.
  for (int i = 0; i < 2; ++i) Vanta::PlaySound("Sfx/Beep");
  Frames(1);
  // Three idle sources less two in use leave one, and the carrier's total stays the same.
  EXPECT_EQ(audio->idleSoundSources(), 1u);
  EXPECT_EQ(SourcesOnCarrier(), 5u);
}

TEST_F(Audio, TheSameMusicRestartsWithoutALoad) {
  Vanta::PlayMusic("Music/Theme");
  Frames(3);
  ASSERT_EQ(audio->playingMusic, "Music/Theme");
  EXPECT_TRUE(audio->musicSource()->loop);
  Frames(30);
  EXPECT_GT(audio->musicSource()->time(), 0.3f);
  Vanta::PlayMusic("Music/Theme");
  EXPECT_EQ(store->pendingCount(), 0u);
  // No frame is stepped since the call, so the rewind from over 0.3 s to 0 happens inside
  // PlayMusic.
  EXPECT_FLOAT_EQ(audio->musicSource()->time(), 0);
  EXPECT_TRUE(audio->musicSource()->isPlaying());

  Vanta::StopMusic();
  EXPECT_FALSE(audio->musicSource()->isPlaying());
  EXPECT_FLOAT_EQ(audio->musicSource()->volume, 0.5f);
  Vanta::PlayMusic("Music/Theme", false);  // still the current address: straight back on
  EXPECT_TRUE(audio->musicSource()->isPlaying());
}

TEST_F(Audio, MuteReachesEverySourceAndAmbienceNeverLoops) {
  Vanta::PlayMusic("Music/Theme");
  Vanta::PlayAmbience("Amb/Wind");
  Vanta::PlaySound("Sfx/Beep");
  Frames(3);
  audio->SetIsMute(true);
  EXPECT_TRUE(audio->musicSource()->mute);
  EXPECT_TRUE(audio->ambienceSource()->mute);
  EXPECT_FALSE(audio->ambienceSource()->loop);
  for (int i = 0; i < 2; ++i) Vanta::PlaySound("Sfx/Beep");  // one reuses nothing: a new source
  Frames(2);
  // Covers the beep that was playing before the mute and the two started during it, so new sources
  // must take over the mute state.
  for (auto* s : audio->gameObject()->GetComponents<platform::AudioSource>()) EXPECT_TRUE(s->mute);
}

TEST_F(Audio, AClipThatFailsToLoadIsTriedAgainLater) {
  LogCapture log(LogCapture::Level::Warning);
  Vanta::PlaySound("Sfx/Broken");
  Frames(3);
  EXPECT_TRUE(log.Contains("Sfx/Broken"));
  EXPECT_FALSE(audio->IsCached("Sfx/Broken"));
  EXPECT_EQ(audio->playingSoundSources(), 0u);
  Vanta::PlayMusic("Sfx/Broken");
  Frames(3);
  // A failed load must not leave its address here, because the address named here counts as the
  // current music and is restarted without a load.
  EXPECT_EQ(audio->playingMusic, "");
  EXPECT_FALSE(audio->musicSource()->isPlaying());
  // One message comes from the sound and one from the music attempt.
  EXPECT_EQ(log.Count("no audio clip loads from Sfx/Broken"), 2);  // loaded again, not remembered as missing
}

}  // namespace fwaudio
