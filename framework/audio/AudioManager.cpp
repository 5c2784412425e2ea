/*
 * Plays music, ambience and sounds through audio sources attached to one carrier object, which is
 * created on demand. The public play calls start coroutines that fetch a clip through
 * GetAudioClip, wait for its load if it is not cached, and then set up a source. Sound sources
 * move between an idle and a used list: a play takes one, and WaitPlayEnd hands it back. Since the
 * manager or a source can disappear during a wait, the coroutines check Instance() and fetch the
 * source again after resuming, before they touch members.
 */
#include "framework/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Vanta.h"
#include "framework/res/AsyncResult.h"
#include "framework/utils/PDebug.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::Audio {
namespace {

// Infinity also keeps the current level instead of becoming 1; finite values clamp, so 1.7 gives 1
// and -0.2 gives 0.
float Clamp01(float v, float current) {
  if (!std::isfinite(v)) return current;  // a NaN would silence everything for good
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
  if (platform::GameObject* carrier = _gameObject.get()) carrier->scene().Destroy(carrier);
}

platform::GameObject* AudioManager::gameObject() {
  if (!_gameObject) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // Our scene is never replaced, so the carrier lasts the run.
    _gameObject = engine->scene().CreateObject(kCarrierName);
  }
  return _gameObject.get();
}

// Without a carrier both references stay null, and the volume and mute setters skip null sources.
void AudioManager::Initialize() {
  platform::GameObject* carrier = gameObject();
  if (!carrier) {
    PDebug::LogError("AudioManager: no engine is running, so there are no audio sources; audio is off");
    return;
  }
  _musicAudioSource = carrier->AddComponent<platform::AudioSource>();
  _ambienceAudioSource = carrier->AddComponent<platform::AudioSource>();
  _musicAudioSource->volume = MusicLevel();
  // Ambience has no level of its own; it follows the music volume.
  _ambienceAudioSource->volume = MusicLevel();
}

// A source's volume is the product of its group's level and the main level: music 0.5 with main
// 0.8 plays at 0.4.
void AudioManager::SetMainVolume(float value) {
  const float v = Clamp01(value, _mainVolume);
  for (auto* s : {_musicAudioSource.get(), _ambienceAudioSource.get()})
    if (s) s->volume = _musicVolume * v;
  // Idle sources are updated too, because PlaySoundAsync does not set the volume again on a source
  // it reuses.
  for (auto* list : {&_unusedSoundAudioSourceList, &_usedSoundAudioSourceList})
    for (auto& s : *list)
      if (s) s->volume = _soundVolume * v;
  _mainVolume = v;
}

void AudioManager::SetMusicVolume(float value) {
  const float v = Clamp01(value, _musicVolume);
  for (auto* s : {_musicAudioSource.get(), _ambienceAudioSource.get()})
    if (s) s->volume = _mainVolume * v;
  _musicVolume = v;
}

void AudioManager::SetSoundVolume(float value) {
  const float v = Clamp01(value, _soundVolume);
  for (auto* list : {&_unusedSoundAudioSourceList, &_usedSoundAudioSourceList})
    for (auto& s : *list)
      if (s) s->volume = _mainVolume * v;
  _soundVolume = v;
}

void AudioManager::SetIsMute(bool mute) {
  for (auto* s : {_musicAudioSource.get(), _ambienceAudioSource.get()})
    if (s) s->mute = mute;
  for (auto* list : {&_unusedSoundAudioSourceList, &_usedSoundAudioSourceList})
    for (auto& s : *list)
      if (s) s->mute = mute;
  // Remembered for sources created or started later, which copy it.
  _isMute = mute;
}

int AudioManager::PlayingCount(const std::string& path) const {
  auto it = _playingSoundsCount.find(path);
  return it == _playingSoundsCount.end() ? 0 : it->second;
}

void AudioManager::Start(platform::Task<void> work) { platform::Tasks::Run(gameObject(), std::move(work)); }

void AudioManager::PlayMusic(const std::string& path, bool loop) { Start(PlayMusicAsync(path, loop)); }
void AudioManager::PlayAmbience(const std::string& path) { Start(PlayAmbienceAsync(path)); }
void AudioManager::PlaySound(const std::string& path) { Start(PlaySoundAsync(path)); }

void AudioManager::StopMusic() {
  if (auto* music = _musicAudioSource.get()) {
    music->Stop();
    // PlayMusicAsync sets the volume to 0 while it loads, so the normal level is put back here.
    music->volume = MusicLevel();
  }
}

// The path is taken by value because the coroutine can outlive the caller's string.
platform::Task<AudioManager::ClipPtr> AudioManager::GetAudioClip(std::string path) {
  if (auto it = _audioCaches.find(path); it != _audioCaches.end()) co_return it->second.clip;
  auto loading = Vanta::LoadAsync(path);
  ResManagerBase::AssetPtr asset = co_await Res::AsyncResult<ResManagerBase::AssetPtr>::Await(loading);
  // Compares pointers without reading a member, since this object may already be destroyed here.
  AudioManager* self = Instance();
  if (self != this) co_return nullptr;  // the manager went during the load
  ClipPtr clip;
  // The clip stays null when the asset is missing, its JSON is not an object or the recipe does
  // not parse.
  if (asset && asset->json.is_object())
    if (auto recipe = platform::AudioClip::ParseRecipe(asset->json, path))
      clip = platform::AudioClip::Synthesize(path, *recipe);
  if (!clip) {
    PDebug::LogWarning("AudioManager: no audio clip loads from " + path);
    co_return nullptr;  // not remembered: the next play tries again
  }
  // Another lookup of the address may have finished first; its clip is the one kept.
  auto [it, added] = _audioCaches.try_emplace(path, AudioInfo{path, clip});
  co_return it->second.clip;
}

platform::Task<void> AudioManager::PlayMusicAsync(std::string path, bool loop) {
  platform::AudioSource* music = _musicAudioSource.get();
  if (!music) co_return;
  // The address already playing is started again from the source's present clip, with no load and
  // no silent gap.
  if (path == playingMusic) {
    music->Play();
    music->volume = MusicLevel();
    co_return;
  }
  music->volume = 0;  // the old music goes quiet while the new one loads
  ClipPtr clip = co_await GetAudioClip(path);
  // The instance check must come first: it keeps the member read from running on a destroyed
  // manager. The pointer from before the wait may be stale, so it is fetched anew.
  if (Instance() != this || !(music = _musicAudioSource.get())) co_return;
  music->clip = clip;
  if (clip) {
    music->loop = loop;
    music->mute = _isMute;
    music->Play();
    playingMusic = path;
  } else {
    music->Stop();
  }
  music->volume = MusicLevel();
}

platform::Task<void> AudioManager::PlayAmbienceAsync(std::string path) {
  // Unlike music, the old ambience stays audible during the load; a failed load then stops it.
  ClipPtr clip = co_await GetAudioClip(path);
  platform::AudioSource* ambience = Instance() == this ? _ambienceAudioSource.get() : nullptr;
  if (!ambience) co_return;
  ambience->clip = clip;
  if (!clip) {
    ambience->Stop();
    co_return;
  }
  ambience->loop = false;
  ambience->volume = MusicLevel();
  ambience->mute = _isMute;
  ambience->Play();
}

platform::Task<void> AudioManager::PlaySoundAsync(std::string path) {
  // At sound level 0 the request is dropped before any load. A main level of 0 or mute does not
  // drop it; the sound then runs silently.
  if (_soundVolume == 0) co_return;
  _playingSoundsCount.try_emplace(path, 0);
  ClipPtr clip = co_await GetAudioClip(path);
  if (Instance() != this || !clip) co_return;
  platform::AudioSource* source = nullptr;
  if (!_unusedSoundAudioSourceList.empty()) {
    source = UnusedToUsed();
  } else {
    AddAudioSource();
    // With the idle list empty, AddAudioSource puts the new source there, and this call moves it
    // to the used list.
    source = UnusedToUsed();
    if (source) {
      // Needed for a new source only; a reused one got these settings here earlier, and the
      // setters keep its volume and mute current.
      source->volume = SoundLevel();
      source->loop = false;
      source->mute = _isMute;
    }
  }
  if (!source) co_return;
  source->clip = clip;
  source->Play();
  ++_playingSoundsCount[path];
  co_await WaitPlayEnd(SourceRef(source), path);
}

// Polls once a frame until the sound ends or its source is destroyed. In the second case there is
// nothing to return to the pool, but the count for the path still drops.
platform::Task<void> AudioManager::WaitPlayEnd(SourceRef source, std::string path) {
  while (source && source->isPlaying()) co_await platform::Tasks::NextFrame();
  if (Instance() != this) co_return;
  if (platform::AudioSource* s = source.get()) UsedToUnused(s);
  if (auto it = _playingSoundsCount.find(path); it != _playingSoundsCount.end() && it->second > 0)
    --it->second;
}

platform::AudioSource* AudioManager::NewSource() {
  platform::GameObject* carrier = gameObject();
  return carrier ? carrier->AddComponent<platform::AudioSource>() : nullptr;
}

// The result's list depends on the case: an existing idle source comes back already moved to the
// used list, while a new one is still in the idle list.
platform::AudioSource* AudioManager::AddAudioSource() {
  if (!_unusedSoundAudioSourceList.empty()) return UnusedToUsed();
  platform::AudioSource* source = NewSource();
  if (source) _unusedSoundAudioSourceList.emplace_back(source);
  return source;
}

platform::AudioSource* AudioManager::UnusedToUsed() {
  // Dropping references to destroyed sources first ensures that the front one is alive.
  std::erase_if(_unusedSoundAudioSourceList, [](const SourceRef& s) { return !s; });
  if (_unusedSoundAudioSourceList.empty()) return nullptr;
  SourceRef source = _unusedSoundAudioSourceList.front();
  _unusedSoundAudioSourceList.erase(_unusedSoundAudioSourceList.begin());
  _usedSoundAudioSourceList.push_back(source);
  return source.get();
}

void AudioManager::UsedToUnused(platform::AudioSource* source) {
  // Also sweeps out used entries whose source was destroyed while playing.
  std::erase_if(_usedSoundAudioSourceList, [source](const SourceRef& s) { return !s || s == source; });
  // With poolCount 3 and five sounds ending in turn from an empty idle list, the first three
  // sources are kept and the last two destroyed.
  if (static_cast<int>(_unusedSoundAudioSourceList.size()) < poolCount) {
    _unusedSoundAudioSourceList.emplace_back(source);
  } else {
    source->gameObject().scene().Destroy(source);
  }
}

}  // namespace Corlane::Audio
