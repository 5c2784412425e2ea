/*
 * Runs animation tracks on a clock: SetAnimation and AddAnimation place entries, and Update
 * advances each track, raises its events and promotes queued entries when their time comes.
 * Listeners run in the middle of these steps and may change the tracks, so state is changed before
 * an event is raised and read again after it. Shared pointers keep an entry alive through its own
 * callbacks even when its track drops it.
 */
#include "platform/skeleton/SkeletonState.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/LookTable.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform {
namespace {
// A long stall must not turn into thousands of completion calls.
constexpr int kMaxCompletionsPerUpdate = 100;
}  // namespace

bool SkeletonState::ValidTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  Log::Warning("skeleton " + skeleton + ": no track " + std::to_string(track));
  return false;
}

void SkeletonState::SetDuration(const std::string& animation, float seconds) {
  // A negative, infinite or NaN length leaves any earlier override in place. Entries copy their
  // length when made, so a change here affects only later ones.
  if (std::isfinite(seconds) && seconds >= 0) durations_[animation] = seconds;
}

float SkeletonState::Duration(const std::string& animation) const {
  auto it = durations_.find(animation);
  if (it != durations_.end()) return it->second;
  return SkeletonData::Duration(skeleton, animation);
}

std::shared_ptr<TrackEntry> SkeletonState::Make(int track, const std::string& animation, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->trackIndex = track;
  e->animation = animation;
  e->loop = loop;
  e->duration = Duration(animation);
  // Warns only when the skeleton is known, lacks the animation and has no override for it; the
  // entry is made either way.
  if (!durations_.count(animation) && SkeletonData::Has(skeleton) &&
      !SkeletonData::HasAnimation(skeleton, animation))
    Log::Warning("skeleton " + skeleton + " has no animation " + animation);
  return e;
}

void SkeletonState::End(const std::shared_ptr<TrackEntry>& e) {
  if (!e || e->ended) return;
  // Set before the listeners run, so one that clears or replaces tracks cannot raise this entry's
  // end a second time.
  e->ended = true;
  e->onEnd.Invoke(*e);
  onEnd.Invoke(*e);
}

void SkeletonState::Begin(const std::shared_ptr<TrackEntry>& e) {
  if (e->started) return;
  e->started = true;
  e->onStart.Invoke(*e);
  onStart.Invoke(*e);
}

void SkeletonState::Complete(const std::shared_ptr<TrackEntry>& e) {
  ++e->completions;
  e->onComplete.Invoke(*e);
  onComplete.Invoke(*e);
}

std::shared_ptr<TrackEntry> SkeletonState::SetAnimation(int track, const std::string& animation, bool loop) {
  auto e = Make(track, animation, loop);
  if (!ValidTrack(track)) return e;  // a detached entry: never plays, never crashes the caller
  Track& t = tracks_[track];
  auto old = std::move(t.current);
  t.queue.clear();
  // The new entry is in place before the old one's end is announced, so a listener that sets
  // another animation replaces this one instead of being overwritten.
  t.current = e;
  End(old);
  return e;
}

std::shared_ptr<TrackEntry> SkeletonState::AddAnimation(int track, const std::string& animation, bool loop,
                                                        float delay) {
  auto e = Make(track, animation, loop);
  if (!ValidTrack(track)) return e;
  if (!std::isfinite(delay)) delay = 0;
  Track& t = tracks_[track];
  if (!t.current) {
    t.current = e;
    // With nothing to follow, the delay is a plain wait that UpdateTrack uses up before the track
    // time moves.
    e->delay = std::max(0.0f, delay);
    return e;
  }
  const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
  if (delay <= 0) {
    float d = last.duration;
    if (d > 0) {
      // A queued entry has not run yet, so its time counts as 0. With delay 0 and a current 2 s
      // entry at 4.5 s, a loop gives 2 * (1 + 2) = 6, the end of its third pass; a non-looping one
      // gives max(2, 4.5) = 4.5, which is now.
      float time = t.queue.empty() ? last.trackTime : 0;
      delay += last.loop ? d * (1 + std::floor(time / d)) : std::max(d, time);
    } else {
      delay += t.queue.empty() ? last.trackTime : 0;
    }
  }
  e->delay = std::max(0.0f, delay);
  t.queue.push_back(e);
  return e;
}

void SkeletonState::ClearTrack(int track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  auto old = std::move(it->second.current);
  tracks_.erase(it);
  End(old);
}

void SkeletonState::ClearTracks() {
  // The map is emptied first, so animations started by an end listener survive this loop.
  auto all = std::move(tracks_);
  tracks_.clear();
  for (auto& [i, t] : all) End(t.current);
}

TrackEntry* SkeletonState::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current.get();
}

void SkeletonState::UpdateTrack(int index, float dt) {
  // Callbacks may replace or clear this track; every step re-reads it.
  auto current = [&]() -> std::shared_ptr<TrackEntry> {
    auto it = tracks_.find(index);
    return it == tracks_.end() ? nullptr : it->second.current;
  };
  std::shared_ptr<TrackEntry> e = current();
  if (!e) return;
  Begin(e);
  if (current() != e) return;
  float d = dt * e->timeScale;
  if (!std::isfinite(d) || d < 0) d = 0;
  if (e->delay > 0) {
    // A step larger than the wait keeps its rest: with 0.3 s to wait and a 0.5 s step, the track
    // time advances 0.2 s.
    float wait = std::min(e->delay, d);
    e->delay -= wait;
    d -= wait;
  }
  e->trackTime += d;
  int reached;
  if (e->duration > 0) {
    // A hair of slack so a pass that ends on a frame boundary counts in that frame.
    double passes = std::floor(static_cast<double>(e->trackTime) / e->duration + 1e-5);
    // Capped because converting a double too large for int is undefined. At 2.5 s a 1 s loop has
    // reached 2 passes, a non-looping entry 1.
    reached = e->loop ? static_cast<int>(std::min(passes, 1e9)) : (passes >= 1 ? 1 : 0);
  } else {
    // A zero-length animation completes at once (and once a frame when looping).
    reached = e->loop && d > 0 ? e->completions + 1 : std::max(1, e->completions);
  }
  reached = std::min(reached, e->completions + kMaxCompletionsPerUpdate);
  while (e->completions < reached && current() == e) Complete(e);
  if (current() != e) return;
  // Hand over to the next queued entry once its time has come.
  auto it = tracks_.find(index);
  if (it == tracks_.end() || it->second.queue.empty()) return;
  auto next = it->second.queue.front();
  if (e->trackTime + 1e-5f < next->delay) return;
  float carry = e->trackTime - next->delay;
  it->second.queue.pop_front();
  it->second.current = next;
  // The delay has served as the hand-over time; left set, UpdateTrack would wait for it again.
  next->delay = 0;
  End(e);
  if (current() != next) return;
  // The call multiplies by the entry's timeScale again, so dividing here makes 0.1 s of overshoot
  // start it 0.1 s in at any non-zero scale. It also announces the start in this same update and
  // may hand over further.
  UpdateTrack(index, next->timeScale != 0 ? std::max(0.0f, carry) / next->timeScale : 0);
}

void SkeletonState::Update(float dt) {
  if (!std::isfinite(dt) || dt < 0) return;
  float scaled = dt * timeScale;
  // Copied because listeners may add or erase tracks while the loop runs; an index new to the map
  // waits for the next Update.
  std::vector<int> indices;
  for (auto& [i, t] : tracks_) indices.push_back(i);
  for (int i : indices) UpdateTrack(i, scaled);
}

std::string SkeletonState::LookFor(const std::string& animation) const {
  if (skeleton.empty()) return {};
  const LookTable& looks = LookTable::Instance();
  if (std::string both = skeleton + "/" + animation; looks.Has(both)) return both;
  if (looks.Has(skeleton)) return skeleton;
  return {};
}

}  // namespace platform
