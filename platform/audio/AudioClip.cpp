/*
 * Turns a JSON description into a Recipe and the recipe into mono samples. ParseRecipe enforces
 * the ranges the renderer relies on, and Synthesize only stores the recipe and works out the
 * sample count, so a clip's length is known before any sound exists. The first call to samples(),
 * directly or through ToInt16, runs Render and then drops the recipe; later calls return the same
 * vector.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace platform {
namespace {
constexpr float kMaxLength = 60.0f;  // seconds; longer would be a typo, and memory
// Half the sample rate, 22050 Hz: a tone above it would alias to a lower pitch.
constexpr float kNyquist = AudioClip::kSampleRate / 2.0f;

bool Fail(std::string_view clip, const std::string& why) {
  Log::Error("audio: clip " + std::string(clip) + ": " + why);
  return false;
}

// Reads an optional number; false when present but not a finite number in [lo, hi].
bool ReadNumber(const nlohmann::json& j, const char* key, float lo, float hi, float& into,
                std::string_view clip) {
  auto it = j.find(key);
  // An absent key is fine and leaves the caller's default in place.
  if (it == j.end()) return true;
  if (!it->is_number()) return Fail(clip, std::string(key) + " is not a number");
  double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi)
    return Fail(
        clip, std::string(key) + " is out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
  into = static_cast<float>(v);
  return true;
}

// Phase counts cycles and must lie in [0, 1). The triangle, for example, runs from -1 at phase 0
// up to 1 at 0.5 and back.
float Wave(AudioClip::Waveform w, double phase) {
  switch (w) {
    case AudioClip::Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * kPi * phase));
    case AudioClip::Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case AudioClip::Waveform::Triangle:
      return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
    case AudioClip::Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
    case AudioClip::Waveform::Noise:
      return 0;  // handled by the caller
  }
  return 0;
}

// Level of the envelope `t` seconds into a note of `d` seconds.
float Level(const AudioClip::Envelope& e, float t, float d) {
  // With the default envelope, 0.03 s is halfway through the decay, so the level is 1 - 0.3 * 0.5
  // = 0.85.
  float level;
  if (e.attack > 0 && t < e.attack)
    level = t / e.attack;
  else if (e.decay > 0 && t < e.attack + e.decay)
    level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
  else
    level = e.sustain;
  // Release is cut to the note's length and multiplies the level reached so far, so a note too
  // short to finish its attack still fades out. In a 0.125 s note with the defaults, the level at
  // 0.1 s is 0.7 * 0.5 = 0.35.
  float release = std::min(e.release, d);
  if (release > 0 && t > d - release) level *= std::max(0.0f, (d - t) / release);
  return level;
}

// A small deterministic generator per clip: noise must not draw from the
// game's seeded random source, and the same table must always sound the same.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; dividing by 2^23 gives [0, 2), and subtracting 1 gives
    // [-1, 1).
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};
}  // namespace

std::optional<AudioClip::Waveform> AudioClip::ParseWaveform(std::string_view s) {
  if (s == "sine") return Waveform::Sine;
  if (s == "square") return Waveform::Square;
  if (s == "triangle") return Waveform::Triangle;
  if (s == "saw") return Waveform::Saw;
  if (s == "noise") return Waveform::Noise;
  return std::nullopt;
}

std::optional<AudioClip::Recipe> AudioClip::ParseRecipe(const nlohmann::json& j, std::string_view name) {
  auto refuse = [&](const std::string& why) {
    Fail(name, why);
    return std::nullopt;
  };
  if (!j.is_object()) return refuse("is not an object");
  Recipe s;
  if (auto it = j.find("waveform"); it != j.end()) {
    auto w = it->is_string() ? ParseWaveform(it->get<std::string>()) : std::nullopt;
    if (!w) return refuse("unknown waveform");
    s.waveform = *w;
  }
  // The waveform has to be read before this, as it sets the limit: noise may change its value on
  // every sample, a tone stops at half the sample rate.
  const float maxFrequency = s.waveform == Waveform::Noise ? static_cast<float>(kSampleRate) : kNyquist;
  // The chain stops at the first bad field, so one problem gives one log line. The lower bound on
  // noteLength keeps a note at 44 samples or more.
  bool ok = ReadNumber(j, "frequency", 1, maxFrequency, s.frequency, name) &&
            ReadNumber(j, "length", 0, kMaxLength, s.length, name) &&
            ReadNumber(j, "volume", 0, 1, s.volume, name) &&
            ReadNumber(j, "noteLength", 0.001f, kMaxLength, s.noteLength, name);
  // Presence is tested here because ReadNumber also returns true for a missing key, and sweepTo
  // must then stay unset.
  if (ok && j.contains("sweepTo")) {
    float to = 0;
    ok = ReadNumber(j, "sweepTo", 1, maxFrequency, to, name);
    s.sweepTo = to;
  }
  if (ok && j.contains("envelope")) {
    const auto& e = j["envelope"];
    if (!e.is_object()) return refuse("envelope is not an object");
    ok = ReadNumber(e, "attack", 0, kMaxLength, s.envelope.attack, name) &&
         ReadNumber(e, "decay", 0, kMaxLength, s.envelope.decay, name) &&
         ReadNumber(e, "sustain", 0, 1, s.envelope.sustain, name) &&
         ReadNumber(e, "release", 0, kMaxLength, s.envelope.release, name);
  }
  if (ok && j.contains("secondTone")) {
    const auto& t = j["secondTone"];
    if (!t.is_object() || !t.contains("frequency")) return refuse("secondTone needs a frequency");
    SecondTone second;
    ok = ReadNumber(t, "frequency", 1, maxFrequency, second.frequency, name) &&
         ReadNumber(t, "volume", 0, 1, second.volume, name) &&
         ReadNumber(t, "delay", 0, kMaxLength, second.delay, name);
    s.second = second;
  }
  if (ok && j.contains("notes")) {
    const auto& n = j["notes"];
    if (!n.is_array() || n.empty()) return refuse("notes is not a list of frequencies");
    for (const auto& f : n) {
      if (!f.is_number() || !std::isfinite(f.get<double>()) || f.get<double>() < 0 ||
          f.get<double>() > maxFrequency)
        return refuse("notes holds something that is not a frequency");
      s.notes.push_back(f.get<float>());
    }
  }
  if (!ok) return std::nullopt;
  if (s.notes.empty() && s.length <= 0) return refuse("needs a length above 0");
  // Eight notes of 0.125 s make a 1 s clip. When a length is given it wins, and the notes repeat
  // or are cut to fit.
  if (!s.notes.empty() && s.length <= 0) s.length = s.noteLength * static_cast<float>(s.notes.size());
  // Each field passed its own limit, but a derived length can still exceed it: 600 notes of 0.125
  // s come to 75 s.
  if (s.length > kMaxLength) return refuse("is longer than 60 s");
  return s;
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const Recipe& recipe) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  // Rounded to whole samples, so 0.5 s gives 22050; a negative length counts as zero.
  clip->count_ = static_cast<size_t>(std::lround(std::max(0.0f, recipe.length) * kSampleRate));
  clip->recipe_ = std::make_unique<Recipe>(recipe);
  return clip;
}

const std::vector<float>& AudioClip::samples() const {
  // Threads that arrive during the first render wait for it to finish, so none sees a half-filled
  // vector. The release store pairs with the acquire load in synthesised().
  std::call_once(made_, [this] {
    if (recipe_) Render(*recipe_);
    recipe_.reset();
    synthesised_.store(true, std::memory_order_release);
  });
  return samples_;
}

void AudioClip::Render(const Recipe& recipe) const {
  AudioClip* clip = const_cast<AudioClip*>(this);  // the samples are made once, behind made_
  const size_t total = count_;
  clip->samples_.assign(total, 0.0f);

  const bool arpeggio = !recipe.notes.empty();
  const float noteSeconds = arpeggio ? recipe.noteLength : recipe.length;
  // At least one sample per note, since the loop divides by this number.
  const size_t noteSamples = std::max<size_t>(1, static_cast<size_t>(std::lround(noteSeconds * kSampleRate)));
  Lcg noise{static_cast<uint32_t>(std::hash<std::string>{}(clip->name_))};
  float held = 0;
  // The noise clock starts full so that the first sounding sample draws a value instead of holding
  // the initial 0.
  double phase = 0, phase2 = 0, noiseClock = 1;

  for (size_t i = 0; i < total; ++i) {
    const size_t note = i / noteSamples;
    const size_t inNote = i % noteSamples;
    // Each note starts its waves from the beginning, while the noise carries on across notes.
    if (inNote == 0) phase = phase2 = 0;
    const float base = arpeggio ? recipe.notes[note % recipe.notes.size()] : recipe.frequency;
    if (base <= 0) continue;  // a rest
    const float t = static_cast<float>(inNote) / kSampleRate;
    // The last note may be cut short by the clip's end. At 0.3 s with notes of 0.125 s, the third
    // lasts about 0.05 s, and using that length lets its release finish in time.
    const float d = static_cast<float>(std::min(noteSamples, total - note * noteSamples)) / kSampleRate;
    // Linear sweep over the note; the second tone keeps its ratio to the first.
    const float ratio =
        recipe.sweepTo ? 1.0f + (*recipe.sweepTo / recipe.frequency - 1.0f) * (t / noteSeconds) : 1.0f;
    // With frequency 440 and sweepTo 880, the ratio halfway through a note is 1.5, so a 600 Hz
    // note is at 900 Hz there.
    const float f = base * ratio;

    float v;
    if (recipe.waveform == Waveform::Noise) {
      // At 11025 Hz the clock gains 0.25 per sample, so each drawn value is held for about four
      // samples.
      noiseClock += f / kSampleRate;
      if (noiseClock >= 1) {
        noiseClock -= std::floor(noiseClock);
        held = noise.Next();
      }
      v = held;
    } else {
      v = Wave(recipe.waveform, phase);
      phase += f / kSampleRate;
      // Wrapping keeps the phase in the range Wave expects.
      phase -= std::floor(phase);
    }
    if (recipe.second && t >= recipe.second->delay) {
      const float f2 = recipe.second->frequency * ratio;
      v +=
          recipe.second->volume * (recipe.waveform == Waveform::Noise ? 0.0f : Wave(recipe.waveform, phase2));
      phase2 += f2 / kSampleRate;
      phase2 -= std::floor(phase2);
    }
    // Two tones can add up past full scale: 1.0 + 0.5 at volume 0.8 makes 1.2, which is clamped to
    // 1.
    clip->samples_[i] = std::clamp(v * Level(recipe.envelope, t, d) * recipe.volume, -1.0f, 1.0f);
  }
}

std::vector<int16_t> AudioClip::ToInt16() const {
  // Going through samples() makes the sound if needed; the local name hides the member, which may
  // still be empty.
  const std::vector<float>& samples_ = samples();
  std::vector<int16_t> out(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace platform
