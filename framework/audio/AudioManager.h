#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"

namespace Corlane::Audio {

// The framework's audio: one music source, one ambience source and a pool of sound sources on the
// object "Vanta.AudioManager". A clip is named by its address (a clip description loaded through
// the resource manager), loaded once and kept; a load that fails is tried again on the next play.
class AudioManager : public ManagerBase<AudioManager> {
 public:
  using ClipPtr = std::shared_ptr<const platform::AudioClip>;
  struct AudioInfo {
    std::string path;
    ClipPtr clip;
  };
  static constexpr const char* kCarrierName = "Vanta.AudioManager";

  ~AudioManager() override;
  void Initialize() override;

  // Setting clamps to 0..1 and applies the value to the sources at once.
  float MainVolume() const { return _mainVolume; }
  void SetMainVolume(float value);
  float MusicVolume() const { return _musicVolume; }
  void SetMusicVolume(float value);
  float SoundVolume() const { return _soundVolume; }
  void SetSoundVolume(float value);
  bool IsMute() const { return _isMute; }
  void SetIsMute(bool mute);

  // These start their work and return at once.
  void PlayMusic(const std::string& path, bool loop = true);
  void StopMusic();
  // Never loops; replaces the ambience that played before.
  void PlayAmbience(const std::string& path);
  // Every sound in flight has a source of its own; at most poolCount idle ones stay.
  void PlaySound(const std::string& path);

  // The carrier of every source, made again when it has gone.
  platform::GameObject* gameObject();

  int poolCount = 3;
  std::string playingMusic;

  // For checks and tools.
  platform::AudioSource* musicSource() const { return _musicAudioSource.get(); }
  platform::AudioSource* ambienceSource() const { return _ambienceAudioSource.get(); }
  size_t idleSoundSources() const { return _unusedSoundAudioSourceList.size(); }
  size_t playingSoundSources() const { return _usedSoundAudioSourceList.size(); }
  int PlayingCount(const std::string& path) const;
  bool IsCached(const std::string& path) const { return _audioCaches.count(path) != 0; }

 private:
  AudioManager();
  template <class>
  friend struct Corlane::ManagerConstructor;
  using SourceRef = platform::Ref<platform::AudioSource>;

  platform::Task<ClipPtr> GetAudioClip(std::string path);
  platform::Task<void> PlayMusicAsync(std::string path, bool loop);
  platform::Task<void> PlayAmbienceAsync(std::string path);
  platform::Task<void> PlaySoundAsync(std::string path);
  platform::Task<void> WaitPlayEnd(SourceRef source, std::string path);
  platform::AudioSource* NewSource();
  platform::AudioSource* AddAudioSource();
  platform::AudioSource* UnusedToUsed();
  void UsedToUnused(platform::AudioSource* source);
  float MusicLevel() const { return _musicVolume * _mainVolume; }
  float SoundLevel() const { return _soundVolume * _mainVolume; }
  void Start(platform::Task<void> work);

  std::map<std::string, AudioInfo> _audioCaches;
  SourceRef _musicAudioSource;
  SourceRef _ambienceAudioSource;
  std::vector<SourceRef> _unusedSoundAudioSourceList;
  std::vector<SourceRef> _usedSoundAudioSourceList;
  std::map<std::string, int> _playingSoundsCount;
  float _mainVolume = 0.5f;
  float _musicVolume = 1;
  float _soundVolume = 1;
  bool _isMute = false;
  platform::Ref<platform::GameObject> _gameObject;
};

}  // namespace Corlane::Audio
