#pragma once
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

// A timeline of tweens and callbacks. A tween added here leaves the
// TweenSystem and is driven by the sequence only: its delay, loops and ease
// count (set them before adding it), its pause and time-scale settings do
// not. Tweens inside start (capture their start values) when the playhead
// first reaches them. Items can be added until the sequence starts.
// Callbacks fire when the playhead passes them going forward; items at the
// same moment run in the order they were added.
class Sequence final : public Tween {
 public:
  Sequence();

  // At the end of the timeline.
  bool Append(const std::shared_ptr<Tween>& t);
  // At the start, moving everything else later by its length.
  bool Prepend(const std::shared_ptr<Tween>& t);
  // With the most recently appended or inserted tween.
  bool Join(const std::shared_ptr<Tween>& t);
  bool Insert(float atSeconds, const std::shared_ptr<Tween>& t);
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  bool AppendCallback(Callback cb);
  bool PrependCallback(Callback cb);
  bool InsertCallback(float atSeconds, Callback cb);

  size_t itemCount() const { return items_.size(); }
  void ForEachNested(const std::function<void(Tween&)>& fn) override;

 protected:
  void RenderSegment(int loop, double from, double to) override;
  void BeginLoop(int loop) override;
  void OnKilled(bool silent) override;

 private:
  struct Item {
    double at = 0;
    double length = 0;  // of the tween, delay and loops included
    std::shared_ptr<Tween> tween;
    Callback callback;
  };

  bool CanChange(const char* what) const;
  bool CanNest(const std::shared_ptr<Tween>& t) const;
  void Nest(double at, const std::shared_ptr<Tween>& t);
  void Shift(double by);
  void AddCallback(double at, Callback cb);
  double Internal(int loop, double pos) const;
  // The first start or end of an item after `after` and before `to` (`to` when none is).
  double NextMarkForward(double after, double to) const;
  // The same walking back: the last one before `after` and after `to`.
  double NextMarkBackward(double after, double to) const;
  void DriveForward(double from, double to);
  void DriveBackward(double from, double to);

  std::vector<Item> items_;
  double lastStart_ = 0;
  bool fresh_ = true;  // the playhead sits at the start: callbacks at 0 are still due
};

}  // namespace platform
