#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// A stand-in for a state animator: named states that run for a time on game
// time, optionally stepping through frame looks (shown on the object's Image or
// SpriteRenderer and passed to onFrame). A finished state goes on to its `next` state, if
// any; onComplete fires at the end of a state and after each loop.
class FrameAnimator : public Behaviour {
 public:
  float speed = 1;
  bool useUnscaledTime = false;
  std::string defaultState;                // played at Start when set
  UiEvent<const std::string&> onComplete;  // the state's name
  UiEvent<const std::string&> onFrame;     // the frame's look

  // A state stepping through `frames` at `framesPerSecond`.
  void AddState(const std::string& name, std::vector<std::string> frames, float framesPerSecond, bool loop,
                std::string next = "");
  // A state that only lasts (no frames).
  void AddState(const std::string& name, float duration, bool loop, std::string next = "");
  bool HasState(const std::string& name) const { return states_.count(name) != 0; }

  // Starts a state from `normalizedTime` (0..1); false, with a log, if unknown.
  bool Play(const std::string& state, float normalizedTime = 0);
  void Stop();
  bool isPlaying() const { return playing_; }
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;
  const std::string& currentFrame() const;

  void Start() override;
  void Update() override;

 private:
  struct State {
    std::vector<std::string> frames;
    float duration = 1;
    bool loop = false;
    std::string next;
  };
  int FrameIndex() const;
  void ShowFrame();

  std::unordered_map<std::string, State> states_;
  std::string current_;
  bool playing_ = false;
  float time_ = 0;
  int shownFrame_ = -1;
};

}  // namespace platform
