/*
 * Keeps a local position, rotation and scale per object and derives the world values lazily
 * through the parent chain. A setter writes the local value and calls Touch(), which raises the
 * version and marks the subtree stale; the next world read runs Refresh(), which brings the
 * ancestors up to date first. Sibling order lives in the parent's child list or, for a transform
 * without a parent, in the scene's roots, so moves in the tree must keep parent_ and those lists
 * in step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Scene.h"

namespace platform {

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::setLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

void Transform::Refresh() const {
  // The same sums and products as deriving them afresh, so a kept value equals a new one exactly.
  Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
  if (parent_) {
    // This call must come before the parent's worldZ_ and worldRotation_ are read: they are plain
    // fields that are current only once its World() has run.
    const Affine2& up = parent_->World();
    world_ = up * local;
    worldZ_ = localPosition_.z + parent_->worldZ_;
    worldRotation_ = localRotation_ + parent_->worldRotation_;
  } else {
    world_ = local;
    // Adding 0.0f turns a local -0.0 into +0.0, and position() does the same, so both give an
    // identical z.
    worldZ_ = localPosition_.z + 0.0f;
    worldRotation_ = localRotation_ + 0.0f;
  }
  stale_ = static_cast<uint8_t>(stale_ & ~kStaleWorld);
}

// Out of line, as most transforms have no listener and most writes are to leaves.
void Transform::TellListener() { listener_->TransformChanged(*this); }

void Transform::InvalidateChildren() {
  for (Transform* c : children_) c->Invalidate();
}

Vec3 Transform::position() const {
  if (!parent_) return {localPosition_.xy(), localPosition_.z + 0.0f};
  const Affine2& up = parent_->World();
  return {up.Apply(localPosition_.xy()), localPosition_.z + parent_->worldZ_};
}

void Transform::setPosition(Vec3 world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  // The parent's world z is kept with its world matrix: the same sum its position() would make.
  const Affine2& up = parent_->World();
  Vec2 local = up.Inverse().Apply(world.xy());
  setLocalPosition({local, world.z - parent_->worldZ_});
}

float Transform::rotation() const {
  if (!parent_) return localRotation_ + 0.0f;
  // Called only for its effect: it refreshes the parent's worldRotation_ if that is stale.
  parent_->World();
  return localRotation_ + parent_->worldRotation_;
}

void Transform::setRotation(float worldDegrees) {
  setLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

// A plain product per axis that leaves rotation out, and it is not kept: each call walks up to the
// root. A local x scale of 3 under a parent of 2 gives 6.
Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return {localToWorld().Apply(local.xy()), position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return {worldToLocal().Apply(world.xy()), world.z - position().z};
}

void Transform::Detach() {
  Unlink();
  go_->RefreshActiveInHierarchy();
}

void Transform::Unlink() {
  Invalidate();
  if (parent_) {
    // From the back: pooled objects come and go at the end of their pool's long list of children.
    auto& sib = parent_->children_;
    // A reverse iterator's base() points one past its element, so it is advanced first to make
    // base() land on the element to erase.
    if (auto it = std::find(sib.rbegin(), sib.rend(), this); it != sib.rend())
      sib.erase(std::next(it).base());
  } else {
    go_->scene().RemoveRoot(this);
  }
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
  // The world values to keep, when asked to keep them.
  Vec3 wp{}, ws{};
  float wr = 0;
  // Read before Unlink(), which clears the parent these values are derived from.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  bool wasActive = go_->activeInHierarchy();
  Unlink();
  parent_ = newParent;
  Invalidate();
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    go_->scene().AddRoot(this);
  }
  go_->RefreshActiveInHierarchy();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // Divides the parent's scale out again: a world scale of 6 under a parent of 2 becomes 3.
    // Where the parent's scale is 0 the world value is stored undivided, which avoids an infinity
    // or NaN.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Without worldPositionStays no setter has run, so this is what raises the version for the new
  // parent.
  Touch();
  LayoutMarks::Mark(*go_);
  go_->OnHierarchyActiveMaybeChanged(wasActive);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Each step takes the first direct child of that name and never goes back: "a/b" fails if the
// first "a" has no "b", even when a second "a" has one. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->go_->name() == step) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Also 0 when this transform is in no list, as for a child after Detach().
int Transform::GetSiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : go_->scene().roots();
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& sib = parent_ ? parent_->children_ : go_->scene().rootsMutable();
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return;
  sib.erase(it);
  // Clamped after the erase, so the size no longer counts this transform. With three siblings
  // SetAsLastSibling() passes 3, which becomes 2, the end of the remaining two.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  Touch();
}

void Transform::SetAsLastSibling() {
  const auto& sib = parent_ ? parent_->children_ : go_->scene().roots();
  SetSiblingIndex(static_cast<int>(sib.size()));
}

}  // namespace platform
