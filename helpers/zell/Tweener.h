#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "helpers/zell/Base.h"
#include "platform/tween/SequenceRef.h"
#include "platform/tween/TweenRef.h"

namespace Zell {

// Chains of tweens on one node. The first builder called on a node opens a
// chain (a new sequence, listed last); every further builder appends to it
// in call order; Sequence() closes it, and the next builder opens another.
// The sequences of a node play side by side, each from the tween package's
// next update after it was made.
//
// Build a chain one statement per builder: C++ leaves the order in which
// function arguments are evaluated unspecified, so nesting builders as
// arguments would scramble the timeline.
//   Tweener_Color::Fade(n, 0.3, 1);
//   Tweener_Delay::Delay(n, 0.3);
//   Tweener_Misc::Finish(n, done);
//   n->Sequence();                        // chain A closed
//   Tweener_Move::MoveBy(n, 0.7, 0, 100);
//   n->Sequence();                        // chain B closed, runs with A
class Tweener : public Base {
 public:
  // Scale effects of buttons: the disable step and StopTweens(false) spare it.
  static constexpr std::string_view kButtonAnimation = "button.animation";

  // One listed sequence with the name Tweener_Misc::Name gave it. The name
  // is kept here so a finished (already released) sequence can still be
  // matched and unlisted by name.
  struct Listed {
    platform::SequenceRef sequence;
    std::string name;
    const void* key = nullptr;  // identity of the sequence; never dereferenced
  };

  virtual platform::TweenRef SetTween(platform::TweenRef t);
  virtual platform::TweenRef GetTween() const { return tween; }
  // A new empty sequence becomes the open chain and is listed last.
  virtual void CreateSequence();
  // Kills the sequence without completing it and unlists it; the open
  // chain reference is left as it is.
  virtual void DestroySequence(const platform::SequenceRef& seq);
  virtual void PauseSequence(const platform::SequenceRef& seq);
  virtual void ResumeSequence(const platform::SequenceRef& seq);
  // Adds nothing: the chains were built by the statements before it.
  virtual void Spawn() {}
  // Closes the open chain; the sequence stays listed and plays.
  virtual void Sequence();
  // The open chain, opening one when none is open.
  virtual platform::SequenceRef GetSequence();
  // Unlists every sequence, newest first; with `reset` false the button
  // animation is spared. With `reset`, also kills every tween whose target
  // is this node.
  virtual void StopTweens(bool reset = false);
  virtual void PauseTweens();
  virtual void ResumeTweens();
  // Kills and unlists every listed sequence of that name, newest first.
  virtual void StopTween(std::string_view name);
  virtual const std::vector<Listed>& GetTweens() const { return sequences; }
  // The newest playing sequence of that name; empty when there is none.
  virtual platform::SequenceRef GetTween(std::string_view name) const;

  // The builders' common step: takes the open chain (opening one), keeps
  // `t` as the last tween and appends it. A tween the sequence refuses (it
  // has already started) is killed, so it never plays on its own.
  platform::TweenRef AppendToChain(platform::TweenRef t);
  // Names the open chain (opening one).
  void NameChain(std::string name);
  bool chainOpen() const { return open_; }

 protected:
  void Unlist(size_t index);

  std::vector<Listed> sequences;
  platform::TweenRef tween;
  platform::SequenceRef sequence;

 private:
  // The open reference outlives its sequence: a chain whose sequence was
  // killed stays open (and refuses appends) until Sequence() closes it.
  bool open_ = false;
};

}  // namespace Zell
