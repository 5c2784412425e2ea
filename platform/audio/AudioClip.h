#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A sound made from a description instead of a file: synthesised once into
// 44.1 kHz mono float PCM, when its samples are first wanted (a game that never
// plays it, or plays it on a null device, never makes it). A description is a tone (waveform, frequency with
// an optional linear sweep, an optional second tone) shaped by an
// attack/decay/sustain/release envelope, or a list of notes that each get the
// tone and envelope in turn (an arpeggio), repeated to fill `length`.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  enum class Waveform { Sine, Square, Triangle, Saw, Noise };

  struct Envelope {
    float attack = 0.005f;  // seconds up to full level
    float decay = 0.05f;    // seconds down to the sustain level
    float sustain = 0.7f;   // level, 0..1
    float release = 0.05f;  // seconds of fade at the end of each note
  };
  struct SecondTone {
    float frequency = 0;  // Hz, before the sweep
    float volume = 0.5f;
    float delay = 0;  // seconds into each note before it starts
  };
  struct Recipe {
    Waveform waveform = Waveform::Sine;
    float frequency = 440;         // Hz; for noise, how often the value changes
    std::optional<float> sweepTo;  // each note glides by sweepTo/frequency over its length
    float length = 0;              // seconds; 0 with notes: one pass of them
    float volume = 0.8f;
    Envelope envelope;
    std::optional<SecondTone> second;  // sounds with the main tone
    std::vector<float> notes;          // Hz each, 0 for a rest
    float noteLength = 0.125f;         // seconds per note
  };

  // A description from clips.json; nullopt (and a log naming the clip) when
  // a field is out of range or of the wrong type.
  static std::optional<Recipe> ParseRecipe(const nlohmann::json& j, std::string_view name);
  // Never fails for a recipe that ParseRecipe accepted. The samples are made on
  // first use of samples() or ToInt16(), from any thread.
  static std::shared_ptr<AudioClip> Synthesize(std::string name, const Recipe& recipe);
  static std::optional<Waveform> ParseWaveform(std::string_view s);

  const std::string& name() const { return name_; }
  int frequency() const { return kSampleRate; }
  int channels() const { return 1; }
  size_t sampleCount() const { return count_; }
  float length() const { return static_cast<float>(count_) / kSampleRate; }
  const std::vector<float>& samples() const;
  std::vector<int16_t> ToInt16() const;
  // Whether the samples were made already.
  bool synthesised() const { return synthesised_.load(std::memory_order_acquire); }

 private:
  void Render(const Recipe& recipe) const;

  std::string name_;
  size_t count_ = 0;
  mutable std::unique_ptr<Recipe> recipe_;  // until the samples are made
  mutable std::once_flag made_;
  mutable std::atomic<bool> synthesised_{false};
  std::vector<float> samples_;
};

}  // namespace platform
