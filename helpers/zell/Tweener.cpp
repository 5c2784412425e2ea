/*
 * Builds tween chains for a node and lists them so they can be stopped, paused or found by name.
 * GetSequence opens a chain when none is open, AppendToChain adds tweens to it, NameChain labels
 * its entry, and Sequence closes it so that the next append starts another. Closing leaves the
 * entry listed, so the stop and pause calls still reach it.
 */
#include "helpers/zell/Tweener.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace Zell {

platform::TweenRef Tweener::SetTween(platform::TweenRef t) {
  tween = t;
  return t;
}

void Tweener::CreateSequence() {
  sequence = platform::Tweens::Sequence();
  // Targeted at the node, so a chain whose node is destroyed ends silently
  // instead of calling back into a dead object.
  sequence.SetTarget(this);
  open_ = true;
  sequences.push_back({sequence, std::string(), sequence.lock().get()});
}

void Tweener::DestroySequence(const platform::SequenceRef& seq) {
  // The key is read before the kill, since the handle may not lock afterwards.
  const void* key = seq.lock().get();
  seq.Kill(false);
  if (!key) return;
  for (size_t i = 0; i < sequences.size(); ++i)
    if (sequences[i].key == key) {
      sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void Tweener::PauseSequence(const platform::SequenceRef& seq) { seq.Pause(); }
void Tweener::ResumeSequence(const platform::SequenceRef& seq) { seq.Play(); }

void Tweener::Sequence() {
  sequence = {};
  open_ = false;
}

platform::SequenceRef Tweener::GetSequence() {
  if (!open_) CreateSequence();
  return sequence;
}

void Tweener::Unlist(size_t index) {
  if (index >= sequences.size()) return;
  // The handle is copied out and the entry erased before the kill, so a kill callback no longer
  // finds this chain in the list.
  platform::SequenceRef seq = sequences[index].sequence;
  sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(index));
  seq.Kill(false);
}

void Tweener::StopTweens(bool reset) {
  for (size_t i = sequences.size(); i-- > 0;) {
    if (i >= sequences.size()) continue;  // a kill callback may have changed the list
    if (!reset && sequences[i].name == kButtonAnimation) continue;
    Unlist(i);
  }
  // Chains are targeted at the node, as other tweens may be; a reset ends those too, listed or
  // not.
  if (reset) platform::Tweens::Kill(this);
}

void Tweener::PauseTweens() {
  // The walk uses a copy, so a change to the list on the way cannot upset it.
  auto list = sequences;
  for (size_t i = list.size(); i-- > 0;) PauseSequence(list[i].sequence);
}

void Tweener::ResumeTweens() {
  auto list = sequences;
  for (size_t i = list.size(); i-- > 0;) ResumeSequence(list[i].sequence);
}

void Tweener::StopTween(std::string_view name) {
  // Going from the end down keeps the lower indices valid after each erase, and all chains of that
  // name are stopped.
  for (size_t i = sequences.size(); i-- > 0;) {
    if (i >= sequences.size()) continue;
    if (sequences[i].name == name) Unlist(i);
  }
}

platform::SequenceRef Tweener::GetTween(std::string_view name) const {
  // Of two playing chains with the same name the newer one is returned; one that is not playing is
  // passed over.
  for (size_t i = sequences.size(); i-- > 0;)
    if (sequences[i].name == name && sequences[i].sequence.isPlaying()) return sequences[i].sequence;
  return {};
}

platform::TweenRef Tweener::AppendToChain(platform::TweenRef t) {
  platform::SequenceRef seq = GetSequence();
  SetTween(t);
  auto s = std::static_pointer_cast<platform::Sequence>(seq.lock());
  std::shared_ptr<platform::Tween> raw = t.lock();
  // A tween the chain does not take is killed, so it cannot run on its own outside the chain.
  if (raw && (!s || !s->Append(raw))) {
    if (!s) platform::Log::Warning("zell: a tween was built for a chain that has ended; it is dropped");
    raw->Kill(false);
  }
  return GetTween();
}

void Tweener::NameChain(std::string name) {
  platform::SequenceRef seq = GetSequence();
  const void* key = seq.lock().get();
  seq.SetId(name);
  if (!key) return;
  for (auto& l : sequences)
    if (l.key == key) l.name = std::move(name);
}

}  // namespace Zell
