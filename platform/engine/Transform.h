#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class GameObject;
class Transform;

// Hears that a transform, or one of its parents, changed. It is told at least once for every change
// made after it last read the transform's version(), so a cache that reads the version when it syncs
// needs no polling.
class TransformListener {
 public:
  virtual void TransformChanged(Transform& t) = 0;

 protected:
  ~TransformListener() = default;
};

// Position (with z for draw order), rotation about z in degrees and scale of a
// scene object, relative to its parent. World values are derived on demand and kept until this
// transform or an ancestor changes (a change marks the subtree below it).
class Transform {
 public:
  explicit Transform(GameObject& owner) : go_(&owner) {}

  GameObject& gameObject() const { return *go_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  float localRotation() const { return localRotation_; }  // degrees about z
  void setLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  Vec3 position() const;  // world
  void setPosition(Vec3 world);
  float rotation() const;  // world degrees
  void setRotation(float worldDegrees);
  Vec3 lossyScale() const;

  Affine2 localToWorld() const { return World(); }
  Affine2 worldToLocal() const { return localToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformVector(Vec2 local) const { return localToWorld().ApplyVector(local); }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless told otherwise.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A path of child names separated by '/'; null when a step is missing.
  Transform* Find(std::string_view path) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // One listener per transform (the physics world's); null for none.
  void setListener(TransformListener* l) { listener_ = l; }
  TransformListener* listener() const { return listener_; }

  // Bumped on every change of this transform or an ancestor; lets caches
  // (physics bodies, layout) see that something moved.

  uint64_t version() const {
    // A root clears its mark too, so that its listener hears of the next change.
    if (stale_ & kStaleVersion) {
      worldVersion_ = parent_ ? localVersion_ + parent_->version() : localVersion_;
      stale_ = static_cast<uint8_t>(stale_ & ~kStaleVersion);
    }
    return worldVersion_;
  }

 private:
  friend class GameObject;
  friend class Scene;
  void Detach();
  // Detach without deriving the object's active state again (SetParent does once it is placed).
  void Unlink();
  void Touch() {
    ++localVersion_;
    Invalidate();
  }
  // The world values and the version of this transform and everything below it must be derived
  // again. A transform marked for both has every descendant marked for both already (a refresh
  // clears its ancestors first), so the walk stops there. A version read clears the mark, so the
  // walk reaches (and tells the listener of) every transform whose version was read since.
  void Invalidate() {
    if (stale_ == kStaleAll) return;
    stale_ = kStaleAll;
    if (listener_) [[unlikely]]
      TellListener();
    if (!children_.empty()) InvalidateChildren();
  }
  [[gnu::noinline]] void InvalidateChildren();
  [[gnu::noinline]] void TellListener();
  const Affine2& World() const {
    if (stale_ & kStaleWorld) Refresh();
    return world_;
  }
  void Refresh() const;

  GameObject* go_;
  Transform* parent_ = nullptr;
  TransformListener* listener_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  uint64_t localVersion_ = 0;
  // Derived world values, valid while kStaleWorld is clear in stale_.
  mutable Affine2 world_{};
  mutable float worldZ_ = 0;
  mutable float worldRotation_ = 0;
  // What must be derived again: the world values, and the sum of the local versions of this transform
  // and its ancestors (a version check needs no matrices, so it refreshes on its own).
  static constexpr uint8_t kStaleWorld = 1, kStaleVersion = 2, kStaleAll = 3;
  mutable uint8_t stale_ = kStaleAll;
  mutable uint64_t worldVersion_ = 0;
};

}  // namespace platform
