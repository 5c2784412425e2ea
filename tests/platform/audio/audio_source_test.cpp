#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

namespace {
using platform::AudioClip;
using platform::AudioMixer;
using platform::AudioSource;
using platform::Engine;
using platform::NullAudioDevice;
using plonq::test::LogCapture;
using plonq::test::ScopedEnv;

constexpr double kFrame = 1.0 / 60;

// A clip of `samples` samples all at `level`.
std::shared_ptr<const AudioClip> Flat(const char* name, float seconds, float level = 0.5f) {
  AudioClip::Recipe s;
  s.waveform = AudioClip::Waveform::Square;
  s.frequency = 1;  // stays in the first half-period: a constant level
  s.length = seconds;
  s.volume = level;
  s.envelope = {0, 0, 1, 0};
  return AudioClip::Synthesize(name, s);
}

TEST(AudioMixer, SumsVoicesLoopsAndDropsFinishedOneShots) {
  AudioMixer mixer;
  auto shortClip = Flat("short", 4 / 44100.0f, 0.25f);  // 4 samples
  auto loopClip = Flat("loop", 3 / 44100.0f, 0.5f);     // 3 samples
  auto once = mixer.Play(shortClip, 1.0f, false);
  auto looped = mixer.Play(loopClip, 0.5f, true);
  float out[10];
  mixer.Mix(out, 10);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], 0.25f + 0.25f) << i;
  for (int i = 4; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], 0.25f) << "the loop wraps on: " << i;
  EXPECT_FALSE(mixer.IsActive(once));
  EXPECT_TRUE(mixer.IsActive(looped));

  mixer.SetPaused(looped, true);
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  mixer.SetPaused(looped, false);
  for (int i = 0; i < 6; ++i) mixer.Play(loopClip, 1.0f, true);
  mixer.Mix(out, 2);
  EXPECT_FLOAT_EQ(out[0], 1.0f) << "the sum is clamped";
  mixer.StopAll();
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(mixer.Play(nullptr, 1, false), 0u);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto owned = std::make_unique<NullAudioDevice>();
    device = owned.get();
    platform::Context::Set<platform::AudioDevice>(std::move(owned));
    source = engine.scene().CreateObject("speaker")->AddComponent<AudioSource>();
  }
  ~AudioSourceTest() override { platform::Context::Remove<platform::AudioDevice>(); }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.Step(kFrame);
  }
  Engine engine;
  NullAudioDevice* device;
  AudioSource* source;
};

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthOnGameTime) {
  source->clip = Flat("half", 0.5f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(device->live().size(), 1u);
  EXPECT_EQ(device->live()[0].clip, "half");
  RunFor(0.4);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.2);
  EXPECT_FALSE(source->isPlaying());

  // Slowed game time: the clip lasts longer in real time.
  platform::Time::setTimeScale(0.5f);
  source->Play();
  RunFor(0.8);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.4);
  EXPECT_FALSE(source->isPlaying());
  platform::Time::setTimeScale(1);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
  source->clip = Flat("bgm", 0.25f);
  source->loop = true;
  source->Play();
  RunFor(2.1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(device->live()[0].loop);
  EXPECT_NEAR(source->time(), 0.1, 0.02);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(device->live().empty());
}

TEST_F(AudioSourceTest, OneShotsAreTrackedEachOnTheirOwn) {
  source->PlayOneShot(Flat("a", 0.2f));
  RunFor(0.1);
  source->PlayOneShot(Flat("b", 0.3f), 0.5f);
  EXPECT_FLOAT_EQ(device->live().back().volume, 0.5f);
  RunFor(0.15);
  EXPECT_TRUE(source->isPlaying()) << "b still sounds after a ended";
  RunFor(0.2);
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndItsOneShots) {
  source->clip = Flat("clip", 0.5f);
  source->Play();
  source->PlayOneShot(Flat("shot", 0.3f));
  RunFor(0.2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  const float at = source->time();
  RunFor(1.0);
  EXPECT_FLOAT_EQ(source->time(), at);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.2);
  EXPECT_TRUE(source->isPlaying()) << "0.4 s of 0.5 played";
  RunFor(0.15);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeReachTheDeviceOnUpdate) {
  source->clip = Flat("clip", 5);
  source->loop = true;
  source->volume = 0.8f;
  source->Play();
  EXPECT_FLOAT_EQ(device->live()[0].volume, 0.8f);
  source->mute = true;
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(device->live()[0].volume, 0.0f);
  EXPECT_TRUE(source->isPlaying()) << "muted is still playing";
  source->mute = false;
  source->volume = 3;  // clamped
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(device->live()[0].volume, 1.0f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectStopsItsSound) {
  source->clip = Flat("clip", 5);
  source->Play();
  source->PlayOneShot(Flat("shot", 5));
  source->gameObject().SetActive(false);
  EXPECT_TRUE(device->live().empty());
  EXPECT_FALSE(source->isPlaying());

  auto* other = engine.scene().CreateObject("other")->AddComponent<AudioSource>();
  other->clip = Flat("clip", 5);
  other->Play();
  engine.scene().Destroy(&other->gameObject());
  engine.Step(kFrame);
  EXPECT_TRUE(device->live().empty());
}

TEST(AudioSourceWithoutDevice, TimingWorksWithNoDeviceAtAll) {
  platform::Context::Remove<platform::AudioDevice>();
  Engine engine;
  auto* s = engine.scene().CreateObject("s")->AddComponent<AudioSource>();
  s->clip = Flat("c", 0.1f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDevice, MutedOrHeadlessRunsGetTheNullDevice) {
  EXPECT_TRUE(platform::AudioDevice::Create(true, false)->isNull());
  EXPECT_TRUE(platform::AudioDevice::Create(false, true)->isNull());
}

TEST(AudioDevice, ADeviceThatCannotOpenFallsBackWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  auto dev = platform::AudioDevice::Create(false, false);
  ASSERT_TRUE(dev);
  EXPECT_TRUE(dev->isNull());
  EXPECT_EQ(log.lines().size(), 1u);
}

// Making every sound was a third of a short headless run: a clip is made when a real device first
// plays it, never by loading it or by the null device, and its length is known all along.
TEST(AudioDevice, AClipIsMadeOnlyWhenARealDeviceFirstPlaysIt) {
  const auto clip = Flat("lazy", 0.1f);
  EXPECT_FALSE(clip->synthesised());
  EXPECT_EQ(clip->sampleCount(), 4410u);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  NullAudioDevice null;
  EXPECT_NE(null.Play(clip, 1.0f, false), 0u);
  EXPECT_FALSE(clip->synthesised()) << "the null device made it";

  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  auto dev = platform::SdlAudioDevice::Open(error);
  if (!dev) GTEST_SKIP() << "SDL dummy audio unavailable: " << error;
  dev->Play(clip, 1.0f, false);
  EXPECT_TRUE(clip->synthesised());
  ASSERT_EQ(clip->samples().size(), 4410u);
  EXPECT_FLOAT_EQ(clip->samples()[10], 0.5f) << "the same sound as before";
}

// SDL's dummy driver runs the real callback path without sound hardware.
TEST(AudioDevice, TheSdlDeviceMixesInItsCallback) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  auto dev = platform::SdlAudioDevice::Open(error);
  if (!dev) GTEST_SKIP() << "SDL dummy audio unavailable: " << error;
  auto voice = dev->Play(Flat("loop", 0.1f), 1.0f, true);
  EXPECT_NE(voice, 0u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (dev->callbacks() < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(dev->callbacks(), 3u);
  dev->SetVolume(voice, 0.5f);
  dev->Stop(voice);
  dev->Stop(voice);  // a stale id is harmless
}

}  // namespace

// A long headless run plays a sound on every hit; the null device must not keep them all.
TEST_F(AudioSourceTest, TheNullDeviceForgetsEndedOneShotsAndOldPlays) {
  source->clip = Flat("bgm", 0.25f);
  source->loop = true;
  source->Play();
  const auto hit = Flat("hit", 0.1f);
  for (int i = 0; i < 20000; ++i) {
    source->PlayOneShot(hit);
    engine.Step(kFrame);
  }
  // 0.1 s shots, one a frame: the loop and the six or seven shots still sounding.
  EXPECT_LE(device->live().size(), 8u);
  EXPECT_TRUE(device->live().front().loop) << "a loop never ends by itself";
  EXPECT_GE(device->played().size(), NullAudioDevice::kPlayedKept);
  EXPECT_LE(device->played().size(), 2 * NullAudioDevice::kPlayedKept);
  EXPECT_EQ(device->played().back().clip, "hit");
}
