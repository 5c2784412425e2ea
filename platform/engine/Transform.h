#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class GameObject;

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

  // Bumped on every change of this transform or an ancestor; lets caches
  // (physics bodies, layout) see that something moved.
  uint64_t version() const;

 private:
  friend class GameObject;
  friend class Scene;
  void Detach();
  void Touch() {
    ++localVersion_;
    Invalidate();
  }
  // The world values of this transform and everything below it must be derived again. A marked
  // transform has every descendant marked already (a refresh clears its ancestors first), so the
  // walk stops there.
  void Invalidate() {
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* c : children_) c->Invalidate();
  }
  const Affine2& World() const {
    if (worldDirty_) Refresh();
    return world_;
  }
  void Refresh() const;

  GameObject* go_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  uint64_t localVersion_ = 0;
  // Derived world values, valid while worldDirty_ is false.
  mutable Affine2 world_{};
  mutable float worldZ_ = 0;
  mutable float worldRotation_ = 0;
  mutable bool worldDirty_ = true;
};

}  // namespace platform
