/*
 * Maps sound ids to clips and plays them through one audio source. Awake publishes the instance
 * and fills empty clip slots from the sound library by name. PlayAudio then sends hit sounds
 * through a timed gate, puts music ids into the source's clip, and plays the rest as one-shots.
 * The source's current clip doubles as the record of which music is on, and StopAudio clears it so
 * the same music can start again.
 */
#include "board/M_AudioManager.h"

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/timer/Timer.h"

namespace Plonq {

namespace {
// Indexed by the numeric value of AUDIOTYPE, so the order must follow the enum. The strings are
// also the library's lookup keys, so their spelling has to match the library's exactly.
constexpr std::string_view kNames[kAudioTypeCount] = {
    "MainBGM",
    "BlColorBallBGM",
    "ButtonClick",
    "LoadingOver",
    "BlColorBallOpenPrize",
    "BlColorBallRun",
    "BlColorBallWin",
    "BlColorBallFail",
    "Bomb",
    "HitGlass",
    "HitGlass2",
    "HitMoney",
    "HitCoin",
    "SlotMachineRun",
    "SlotMachineWin",
    "InSlotMachine",
    "InBottomSlots",
    "MoreMoeny",
    "MoreCoins",
    "BallFlyEnd",
    "ShowAngelUI",
    "Clock",
    "Boom",
    "Point",
    "Handle",
    "SingleTurntableStop",
    "AllTurntableStop",
    "Wave",
    "BtnError",
    "ShowFlyGiftBox",
    "BonusTimeBGM",
    "CaiHong",
    "AllMoney",
};
}  // namespace

std::string_view M_AudioManager::Name(AUDIOTYPE type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kAudioTypeCount ? kNames[i] : std::string_view("?");
}

void M_AudioManager::Awake() {
  ins = this;
  if (!audioSource) audioSource = GetComponent<platform::AudioSource>();
  if (auto* library = platform::Context::Get<platform::AudioLibrary>()) FillClips(*library);
}

void M_AudioManager::OnDestroy() {
  // Clears the pointer only if it is still this object, so a newer manager that has taken over
  // stays published.
  if (ins == this) ins = nullptr;
}

void M_AudioManager::FillClips(const platform::AudioLibrary& library) {
  for (int i = 0; i < kAudioTypeCount; ++i) {
    Clip& clip = clips[static_cast<size_t>(i)];
    const std::string name(kNames[i]);
    // A sound the library lacks leaves its slot null; playback checks for that and stays silent.
    if (!clip && library.Has(name)) clip = library.Get(name);
  }
  if (!MainBGM2 && library.Has("MainBGM2")) MainBGM2 = library.Get("MainBGM2");
}

void M_AudioManager::Throttled(bool& flag, float gap, AUDIOTYPE type, float volumeScale) {
  if (!flag) return;
  platform::AudioSource* source = audioSource.get();
  const Clip& clip = ClipOf(type);
  // The gate closes even when there is no source or clip to play.
  flag = false;
  // Points at a member of this manager, so the callback must not run after the manager is gone;
  // `this` is handed to the timer with it.
  bool* reopen = &flag;
  platform::Timer::Register(
      gap, [reopen] { *reopen = true; }, this);
  if (source && clip) source->PlayOneShot(clip, volumeScale);
}

void M_AudioManager::PlayAudio(AUDIOTYPE audioType) {
  const int id = static_cast<int>(audioType);
  // ClipOf indexes the array unchecked, so out-of-range ids have to stop here.
  if (id < 0 || id >= kAudioTypeCount) {
    platform::Log::Warning("M_AudioManager: no sound " + std::to_string(id));
    return;
  }
  switch (audioType) {
    case AUDIOTYPE::HitGlass:
    case AUDIOTYPE::HitGlass2:
      // Both glass sounds share one flag: a HitGlass2 asked for 0.03 s after a HitGlass is
      // dropped, since the gap is 0.05 s.
      Throttled(canPlayHitGlassAudio, kGlassGap, audioType, 1);
      return;
    case AUDIOTYPE::HitMoney:
      Throttled(canPlayHitMoneyAudio, kHitGap, audioType, 1);
      return;
    case AUDIOTYPE::HitCoin:
      Throttled(canPlayHitCoinAudio, kHitGap, audioType, 0.5f);
      return;
    default:
      break;
  }
  platform::AudioSource* source = audioSource.get();
  if (!source) return;
  // A null clip leaves the current music playing.
  auto putMusic = [source](const Clip& clip) {
    if (!clip) return;
    source->clip = clip;
    source->Play();
  };
  switch (audioType) {
    case AUDIOTYPE::MainBGM: {
      const Clip& first = ClipOf(AUDIOTYPE::MainBGM);
      // Either tune counts as the main music, so asking again neither restarts it nor switches
      // tunes.
      if ((first && source->clip == first) || (MainBGM2 && source->clip == MainBGM2)) return;
      // An even draw between 0 and 1; without a second tune the first is used whatever comes up.
      const bool second = platform::Random::Range(0, 2) == 1 && MainBGM2;
      putMusic(second ? MainBGM2 : first);
      return;
    }
    case AUDIOTYPE::BlColorBallBGM:
    case AUDIOTYPE::BlColorBallRun:
      if (source->clip != ClipOf(audioType)) putMusic(ClipOf(audioType));
      return;
    case AUDIOTYPE::BonusTimeBGM:
      // Unlike the other music ids, this one starts over even if it is already the current clip.
      putMusic(ClipOf(audioType));
      return;
    default:
      if (const Clip& clip = ClipOf(audioType)) source->PlayOneShot(clip, source->volume);
      return;
  }
}

void M_AudioManager::OpenAudio(bool open) {
  if (platform::AudioSource* source = audioSource.get()) source->volume = open ? volume : 0;
  platform::Log::Info(open ? "open audio" : "close audio");
}

void M_AudioManager::StopAudio() {
  if (platform::AudioSource* source = audioSource.get()) {
    source->Stop();
    source->clip.reset();
  }
}

void M_AudioManager::PauseAuido() {
  if (platform::AudioSource* source = audioSource.get()) source->Pause();
}

void M_AudioManager::ResumAudio() {
  if (platform::AudioSource* source = audioSource.get()) source->UnPause();
}

}  // namespace Plonq
