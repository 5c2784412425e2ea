#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/skeleton/TrackEntry.h"
#include "platform/ui/UiEvent.h"

namespace platform {

// Timed animation tracks of a skeleton stand-in. Each track plays one entry
// and may queue more; lengths come from SkeletonData (or SetDuration). A
// non-looping entry completes once when its time passes its length, a
// looping one at the end of every pass. Start is announced on the first
// Update after an entry takes its track, so listeners added right after
// SetAnimation hear it.
class SkeletonState {
 public:
  static constexpr int kMaxTracks = 32;

  std::string skeleton;  // the SkeletonData name

  // The sprite look that stands in for `animation` on screen: "<skeleton>/<animation>" when the look
  // table has it, else "<skeleton>", else none (the animation then draws nothing).
  std::string LookFor(const std::string& animation) const;
  float timeScale = 1;
  UiEvent<TrackEntry&> onStart, onComplete, onEnd;  // for every entry

  // Replaces the track's entry (and anything queued on it).
  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& animation, bool loop);
  // Queues after the track's last entry. delay <= 0: when that entry's pass
  // ends (plus delay); delay > 0: that long after it started.
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& animation, bool loop,
                                           float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntry* GetCurrent(int track) const;

  // Overrides the length of one animation for this skeleton only.
  void SetDuration(const std::string& animation, float seconds);
  float Duration(const std::string& animation) const;

  void Update(float dt);

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::deque<std::shared_ptr<TrackEntry>> queue;
  };
  std::shared_ptr<TrackEntry> Make(int track, const std::string& animation, bool loop);
  bool ValidTrack(int track) const;
  void End(const std::shared_ptr<TrackEntry>& e);
  void Begin(const std::shared_ptr<TrackEntry>& e);
  void Complete(const std::shared_ptr<TrackEntry>& e);
  void UpdateTrack(int index, float dt);

  std::map<int, Track> tracks_;
  std::unordered_map<std::string, float> durations_;
};

}  // namespace platform
