/*
 * Connects the mixer to an SDL output: game code changes voices through the device's methods, and
 * SDL's audio thread pulls mixed samples through Callback. Both sides take the same mutex, so each
 * change falls between two buffers. Create chooses between this device and the silent one.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Log.h"

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // The object stays at one heap address while its unique_ptr is moved, so the pointer given to
  // SDL as userdata remains valid.
  std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = dev.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Set only after a successful open. On failure it is still 0, so the destructor does not quit
  // the audio subsystem a second time.
  dev->device_ = id;
  // SDL opens a device paused, so callbacks begin with this call.
  SDL_PauseAudioDevice(id, 0);
  return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ == 0) return;
  // Closing waits for a running callback, so the mixer outlives it.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread. One mono frame is one float, so a buffer of 4096 bytes asks the
// mixer for 1024 frames, about 23 ms at 44.1 kHz.
void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* dev = static_cast<SdlAudioDevice*>(self);
  std::lock_guard<std::mutex> lock(dev->mutex_);
  ++dev->callbacks_;
  dev->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

AudioDevice::VoiceId SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // A clip's first play makes its samples here, outside the lock the sound card's callback waits on.
  if (clip) clip->samples();
  std::lock_guard<std::mutex> lock(mutex_);
  return mixer_.Play(std::move(clip), volume, loop);
}
void SdlAudioDevice::Stop(VoiceId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.Stop(id);
}
void SdlAudioDevice::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.StopAll();
}
void SdlAudioDevice::SetVolume(VoiceId id, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.SetVolume(id, volume);
}
void SdlAudioDevice::SetPaused(VoiceId id, bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.SetPaused(id, paused);
}
void SdlAudioDevice::setMasterVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  mixer_.setMasterVolume(volume);
}
uint64_t SdlAudioDevice::callbacks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return callbacks_;
}

// Returns a usable object in each case, so callers need no null test.
std::unique_ptr<AudioDevice> AudioDevice::Create(bool mute, bool headless) {
  if (mute || headless) return std::make_unique<NullAudioDevice>();
  std::string error;
  if (auto dev = SdlAudioDevice::Open(error)) return dev;
  Log::Warning("audio: cannot open the output device (" + error + "); running without sound");
  return std::make_unique<NullAudioDevice>();
}

}  // namespace platform
