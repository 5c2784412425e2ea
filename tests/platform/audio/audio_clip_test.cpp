/*
 * Turns short JSON descriptions into sound and measures the samples that come out. ParseRecipe
 * checks a description, Synthesize renders it, and AudioLibrary does this for a whole table of
 * named clips. Sample positions in the tests are times at 44100 samples a second, so 4410 samples
 * are 0.1 s. Many descriptions use a flat envelope or a square wave, so that a measured level or
 * sign change comes from the one feature under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/engine/Random.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace {
using platform::AudioClip;
using platform::AudioLibrary;
using plonq::test::LogCapture;

std::shared_ptr<AudioClip> Make(const char* json, const char* name = "Test") {
  // A refused description yields null, so callers assert the clip before using it. Text that is
  // not JSON at all throws here instead.
  auto recipe = AudioClip::ParseRecipe(nlohmann::json::parse(json), name);
  return recipe ? AudioClip::Synthesize(name, *recipe) : nullptr;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float p = 0;
  // The window excludes `to` and is cut at the end of the clip. An empty window gives 0, which
  // looks the same as silence.
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  // Zero counts as positive. The window is not cut to the clip, so `to` must not exceed the sample
  // count. A steady tone crosses twice per cycle: 200 Hz gives about 40 in 0.1 s.
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
  return n;
}

TEST(AudioClip, SynthesisedLengthFollowsTheDescription) {
  struct Case {
    const char* json;
    // Seconds times 44100: four notes of 0.125 s make 0.5 s, or 22050 samples, and a length of 0.3
    // cuts a one second melody to 13230.
    size_t samples;
  } cases[] = {
      {R"({"waveform": "sine", "frequency": 440, "length": 0.5})", 22050},
      {R"({"waveform": "noise", "length": 0.01})", 441},
      // Notes without a length: one pass of them.
      {R"({"notes": [440, 550, 660, 880], "noteLength": 0.125})", 22050},
      // A longer length repeats the notes, a shorter one cuts them.
      {R"({"notes": [440, 550], "noteLength": 0.125, "length": 1.0})", 44100},
      {R"({"notes": [440, 550, 660, 880], "noteLength": 0.25, "length": 0.3})", 13230},
  };
  for (const auto& c : cases) {
    auto clip = Make(c.json);
    ASSERT_TRUE(clip) << c.json;
    EXPECT_EQ(clip->sampleCount(), c.samples) << c.json;
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    // One sample lasts about 0.000023 s, so this tolerance still notices a length that is off by
    // one.
    EXPECT_NEAR(clip->length(), c.samples / 44100.0, 1e-6);
  }
}

TEST(AudioClip, VolumeAndEnvelopeShapeTheSignal) {
  auto clip = Make(R"({"waveform": "square", "frequency": 441, "length": 1.0, "volume": 0.5,
                       "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}})");
  ASSERT_TRUE(clip);
  const auto& s = clip->samples();
  EXPECT_NEAR(Peak(s, 0, s.size()), 0.5f, 0.01f) << "full level is the clip volume";
  EXPECT_LT(std::fabs(s[0]), 0.01f) << "the attack starts from silence";
  // The window runs from 0.5 s to 0.68 s, after attack and decay end at 0.2 s and before the
  // release begins at 0.8 s. The level there is 0.5 x 0.5 = 0.25.
  EXPECT_NEAR(Peak(s, 22050, 30000), 0.25f, 0.01f) << "sustain: half of the volume";
  EXPECT_LT(Peak(s, s.size() - 40, s.size()), 0.01f) << "the release ends in silence: no click";
  for (float v : s) ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(AudioClip, ASweepChangesThePitchAndRestsAreSilent) {
  auto sweep = Make(R"({"waveform": "sine", "frequency": 200, "sweepTo": 2000, "length": 1.0,
                        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})");
  ASSERT_TRUE(sweep);
  const auto& s = sweep->samples();
  // Compares the last tenth of a second with the first. A straight rise would average 1910 Hz
  // against 290 Hz, about 382 crossings to 58, so a factor of four leaves room for a differently
  // curved sweep.
  EXPECT_GT(ZeroCrossings(s, 39690, 44100), 4 * ZeroCrossings(s, 0, 4410));

  auto rests = Make(R"({"waveform": "square", "notes": [440, 0, 440], "noteLength": 0.1})");
  ASSERT_TRUE(rests);
  EXPECT_GT(Peak(rests->samples(), 0, 4410), 0.1f);
  // Exactly zero, not merely quiet: a note of 0 is a rest, while a negative one is refused as a
  // bad description.
  EXPECT_EQ(Peak(rests->samples(), 4410, 8820), 0.0f);
  EXPECT_GT(Peak(rests->samples(), 8820, 13230), 0.1f);
}

// Noise is the same on every load and leaves the game's seeded sequence alone.
TEST(AudioClip, NoiseIsRepeatableAndDoesNotDrawFromTheGameRandom) {
  platform::Random::Seed(42);
  const int expected = platform::Random::Range(0, 1000000);
  platform::Random::Seed(42);
  auto a = Make(R"({"waveform": "noise", "frequency": 8000, "length": 0.2})", "Bomb");
  auto b = Make(R"({"waveform": "noise", "frequency": 8000, "length": 0.2})", "Bomb");
  EXPECT_EQ(platform::Random::Range(0, 1000000), expected);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples(), b->samples());
  // Two silent clips would also be equal, so the noise has to be audible as well.
  EXPECT_GT(Peak(a->samples(), 0, a->sampleCount()), 0.1f);
}

TEST(AudioClip, BadDescriptionsAreRefusedWithALog) {
  const char* bad[] = {
      R"({"waveform": "kazoo", "length": 1})",
      R"({"frequency": -5, "length": 1})",
      R"({"frequency": "high", "length": 1})",
      R"({"frequency": 30000, "length": 1})",  // above what 44.1 kHz can carry
      R"({"frequency": 440})",                 // no length
      R"({"length": 61})",
      R"({"length": 1, "volume": 2})",
      R"({"length": 1, "envelope": {"sustain": 1.5}})",
      R"({"length": 1, "envelope": 3})",
      R"({"notes": "C E G"})",
      R"({"notes": []})",
      R"({"notes": [440, -1]})",
      R"({"length": 1, "secondTone": {"volume": 0.5}})",
      R"([1, 2])",
  };
  for (const char* json : bad) {
    // A new capture for each description, so the count of one belongs to this description alone.
    LogCapture log;
    EXPECT_FALSE(AudioClip::ParseRecipe(nlohmann::json::parse(json), "Bad")) << json;
    EXPECT_EQ(log.Problems(), 1) << json;
    EXPECT_TRUE(log.Contains("Bad")) << "the log names the clip";
  }
}

TEST(AudioClip, Int16ConversionScalesAndClamps) {
  auto clip = Make(R"({"waveform": "square", "frequency": 100, "length": 0.01, "volume": 1,
                       "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})");
  ASSERT_TRUE(clip);
  // 0.01 s at 100 Hz is one full cycle, so both halves of the square wave are present. Scaling is
  // symmetric: -1 becomes -32767, not -32768.
  auto pcm = clip->ToInt16();
  ASSERT_EQ(pcm.size(), clip->sampleCount());
  EXPECT_EQ(pcm.front(), 32767);
  EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32767);
}

TEST(AudioLibrary, TheShippedTableHasTheGamesSounds) {
  platform::Application::Configure({"id", "1", "p", "", "", PLONQ_ASSETS_DIR});
  LogCapture log;
  AudioLibrary lib;
  const int made = lib.Load();
  EXPECT_EQ(made, static_cast<int>(lib.size()));
  // Together with the equal counts above, this shows that no shipped entry was refused on loading.
  EXPECT_EQ(log.Problems(), 0);
  for (const char* name : {"MainBGM", "ButtonClick", "Coin", "Money", "Glass", "BallDrop", "Win", "BigWin",
                           "Bomb", "Slot", "Reel", "Whoosh", "Pop", "Error", "Countdown", "Bonus"}) {
    auto clip = lib.Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(Peak(clip->samples(), 0, clip->sampleCount()), 0.05f) << name << " is silent";
    if (std::string(name) != "MainBGM") {
      EXPECT_LT(clip->length(), 1.5f) << name << " is no short effect";
    }
  }
  EXPECT_GE(lib.Get("MainBGM")->length(), 2.0f);
}

TEST(AudioLibrary, BadEntriesAreSkippedAndUnknownNamesLoggedOnce) {
  LogCapture log;
  AudioLibrary lib;
  // Good gives nothing but a length, so the waveform, pitch and envelope must have defaults. Bad
  // is dropped without stopping the rest of the table.
  EXPECT_EQ(lib.LoadFromJson(nlohmann::json::parse(R"({"Good": {"length": 0.1}, "Bad": {"waveform": "x"}})")),
            1);
  EXPECT_TRUE(lib.Has("Good"));
  EXPECT_FALSE(lib.Has("Bad"));
  log.Clear();
  EXPECT_EQ(lib.Get("Missing"), nullptr);
  EXPECT_EQ(lib.Get("Missing"), nullptr);
  // Two lookups, one line: a missing name is remembered once reported, so a sound requested again
  // and again does not fill the log.
  EXPECT_EQ(log.Count("Missing"), 1);
  // This builds a JSON string value, not a table. It must load nothing and return 0 instead of
  // throwing.
  EXPECT_EQ(lib.LoadFromJson(nlohmann::json("not a table")), 0);
}

}  // namespace
