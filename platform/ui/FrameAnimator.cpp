/*
 * Plays named, timed states and shows their frames. Play picks the state and sets the clock,
 * Update moves the clock on, and ShowFrame turns it into a frame index and passes on only a
 * changed one. Callbacks may call back into the animator, so Update works from copies and checks
 * current_ and playing_ again before it goes on.
 */
#include "platform/ui/FrameAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace platform {
namespace {
const std::string kNone;
}  // namespace

void FrameAnimator::AddState(const std::string& name, std::vector<std::string> frames, float fps, bool loop,
                             std::string next) {
  State s;
  // A rate that is not finite and above 0 counts as 1. Six frames at 12 per second last 0.5
  // seconds.
  float rate = std::isfinite(fps) && fps > 0 ? fps : 1;
  s.duration = frames.empty() ? 0 : static_cast<float>(frames.size()) / rate;
  s.frames = std::move(frames);
  s.loop = loop;
  s.next = std::move(next);
  states_[name] = std::move(s);
}

void FrameAnimator::AddState(const std::string& name, float duration, bool loop, std::string next) {
  State s;
  s.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  s.loop = loop;
  s.next = std::move(next);
  states_[name] = std::move(s);
}

bool FrameAnimator::Play(const std::string& state, float normalizedTime) {
  auto it = states_.find(state);
  if (it == states_.end()) {
    Log::Warning("animator on " + gameObject().name() + " has no state " + state);
    return false;
  }
  current_ = state;
  playing_ = true;
  float n = std::isfinite(normalizedTime) ? mathf::Clamp01(normalizedTime) : 0;
  time_ = n * it->second.duration;
  // No index equals -1, so the first frame is shown even if the last state stopped on the same
  // index.
  shownFrame_ = -1;
  ShowFrame();
  return true;
}

void FrameAnimator::Stop() { playing_ = false; }

// A state with no length has no fraction to give, so it reads 0 while playing and 1 otherwise.
float FrameAnimator::normalizedTime() const {
  auto it = states_.find(current_);
  if (it == states_.end() || it->second.duration <= 0) return playing_ ? 0.0f : 1.0f;
  return mathf::Clamp01(time_ / it->second.duration);
}

int FrameAnimator::FrameIndex() const {
  auto it = states_.find(current_);
  if (it == states_.end() || it->second.frames.empty()) return -1;
  const State& s = it->second;
  int n = static_cast<int>(s.frames.size());
  // The small addend stops rounding from holding a frame back. With 4 frames over 1 second, time
  // 0.25 gives 1.0001 and so frame 1; at time 1 the result 4 is clamped to 3.
  int i = s.duration > 0 ? static_cast<int>(std::floor(time_ / s.duration * static_cast<float>(n) + 1e-4f))
                         : n - 1;
  return std::clamp(i, 0, n - 1);
}

const std::string& FrameAnimator::currentFrame() const {
  int i = FrameIndex();
  return i < 0 ? kNone : states_.find(current_)->second.frames[static_cast<size_t>(i)];
}

void FrameAnimator::ShowFrame() {
  int index = FrameIndex();
  if (index < 0 || index == shownFrame_) return;
  shownFrame_ = index;
  // Copied because a listener may replace the state that holds the string.
  const std::string look = currentFrame();
  if (auto* img = GetComponent<Image>()) img->setSprite(look);
  if (auto* sr = GetComponent<SpriteRenderer>()) sr->setSprite(look);
  onFrame.Invoke(look);
}

void FrameAnimator::Start() {
  // A Play made before Start wins over the default state.
  if (!defaultState.empty() && !playing_) Play(defaultState);
}

void FrameAnimator::Update() {
  if (!playing_) return;
  float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  auto it = states_.find(current_);
  if (it == states_.end()) {
    playing_ = false;
    return;
  }
  time_ += dt;
  const State s = it->second;  // a callback may replace the state table entry
  const std::string name = current_;
  if (time_ + 1e-5f < s.duration) {
    ShowFrame();
    return;
  }
  if (s.loop && s.duration > 0) {
    // One completion per finished cycle, but a stall never floods callbacks.
    int cycles = std::min(100, static_cast<int>(time_ / s.duration));
    // In a 1 second loop, a clock at 2.5 gives two completions and carries on from 0.5.
    time_ = std::fmod(time_, s.duration);
    shownFrame_ = -1;
    ShowFrame();
    for (int i = 0; i < cycles && current_ == name && playing_; ++i) onComplete.Invoke(name);
    return;
  }
  // Pinned to the end, so the last frame shows even when a long step jumped past it.
  time_ = s.duration;
  ShowFrame();
  // Cleared before the callback, so a Play made inside it shows up as true below and is not
  // replaced by `next`.
  playing_ = false;
  onComplete.Invoke(name);
  // Go on unless a callback already started something else.
  if (!playing_ && current_ == name && !s.next.empty()) Play(s.next);
}

}  // namespace platform
