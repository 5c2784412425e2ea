/*
 * Lets screen code read or change an object's active flag, parent, placement, sibling order and UI
 * rectangle through whichever pointer it holds. Accessors pass their argument to Tr, which turns a
 * component, Transform or GameObject into the object's Transform, or logs and gives null. Plain
 * transform work is then done inline, while rectangle reads, writes and rebuilds go to the
 * non-template helpers declared at the end. The class holds no state, so no call depends on an
 * earlier one.
 */
#pragma once
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace platform {
// A declaration is enough here, since the templates only pass the pointer on. Code that uses the
// rectangle itself has to include its full header.
class RectTransform;
}

namespace Plonq {

// Short accessors on any component (or a Transform or GameObject) for the
// screens' code. Setters answer the same pointer, so calls chain:
//   ComponentExtensions::SetScale(ComponentExtensions::SetActive(icon, true), 1.2f);
// A null argument does nothing (getters answer a neutral value) and logs.
// Rotations are degrees about z: the engine is flat, so Euler x and y are 0.
class ComponentExtensions {
 public:
  // Switches the whole object on or off, not just the component that was passed, so other
  // components on that object are affected too.
  template <class T>
  static T* SetActive(T* comp, bool active) {
    if (auto* t = Tr(comp, "SetActive")) t->gameObject().SetActive(active);
    return comp;
  }
  // The object's own flag, whatever its parents are.
  template <class T>
  static bool GetActive(T* comp) {
    // False can mean an inactive object or a null argument; only the log tells them apart.
    auto* t = Tr(comp, "GetActive");
    return t && t->gameObject().activeSelf();
  }

  template <class T>
  static platform::Transform* GetParent(T* comp) {
    auto* t = Tr(comp, "GetParent");
    return t ? t->parent() : nullptr;
  }
  // Only `comp` is checked for null. The new parent goes to the Transform as given, null included.
  template <class T>
  static T* SetParent(T* comp, platform::Transform* parent, bool worldPositionStays = false) {
    if (auto* t = Tr(comp, "SetParent")) t->SetParent(parent, worldPositionStays);
    return comp;
  }

  template <class T>
  static platform::Vec3 GetPosition(T* comp) {
    auto* t = Tr(comp, "GetPosition");
    return t ? t->position() : platform::Vec3{};
  }
  template <class T>
  static T* SetPosition(T* comp, platform::Vec3 position) {
    if (auto* t = Tr(comp, "SetPosition")) t->setPosition(position);
    return comp;
  }
  // Relative to the parent, whereas GetPosition answers in world space; the two are not
  // interchangeable once the object has a parent that is moved, turned or scaled.
  template <class T>
  static platform::Vec3 GetLocalPosition(T* comp) {
    auto* t = Tr(comp, "GetLocalPosition");
    return t ? t->localPosition() : platform::Vec3{};
  }
  template <class T>
  static T* SetLocalPosition(T* comp, platform::Vec3 position) {
    if (auto* t = Tr(comp, "SetLocalPosition")) t->setLocalPosition(position);
    return comp;
  }

  template <class T>
  static platform::Vec3 GetEulerAngles(T* comp) {
    auto* t = Tr(comp, "GetEulerAngles");
    return {0, 0, t ? t->rotation() : 0.0f};
  }
  // Only z is used: {30, 40, 90} turns the object to 90 degrees and drops the 30 and 40.
  // SetRotation(comp, 90) has the same effect.
  template <class T>
  static T* SetEulerAngles(T* comp, platform::Vec3 angles) {
    if (auto* t = Tr(comp, "SetEulerAngles")) t->setRotation(angles.z);
    return comp;
  }
  template <class T>
  static platform::Vec3 GetLocalEulerAngles(T* comp) {
    auto* t = Tr(comp, "GetLocalEulerAngles");
    return {0, 0, t ? t->localRotation() : 0.0f};
  }
  // As in SetEulerAngles only z counts, but the angle is relative to the parent.
  template <class T>
  static T* SetLocalEulerAngles(T* comp, platform::Vec3 angles) {
    if (auto* t = Tr(comp, "SetLocalEulerAngles")) t->setLocalRotation(angles.z);
    return comp;
  }
  // Rotation as degrees about z: world, then local.
  template <class T>
  static float GetRotation(T* comp) {
    auto* t = Tr(comp, "GetRotation");
    return t ? t->rotation() : 0.0f;
  }
  template <class T>
  static T* SetRotation(T* comp, float degrees) {
    if (auto* t = Tr(comp, "SetRotation")) t->setRotation(degrees);
    return comp;
  }
  template <class T>
  static float GetLocalRotation(T* comp) {
    auto* t = Tr(comp, "GetLocalRotation");
    return t ? t->localRotation() : 0.0f;
  }
  template <class T>
  static T* SetLocalRotation(T* comp, float degrees) {
    if (auto* t = Tr(comp, "SetLocalRotation")) t->setLocalRotation(degrees);
    return comp;
  }
  // World rotation back to none.
  template <class T>
  static T* Identity(T* comp) {
    // This resets the world rotation, so under a turned parent the local rotation need not end up
    // as 0.
    if (auto* t = Tr(comp, "Identity")) t->setRotation(0);
    return comp;
  }

  // The scale is the local one, without the parents' share, and so matches what SetScale writes. A
  // null argument gives a default Vec3, not a scale of 1.
  template <class T>
  static platform::Vec3 GetScale(T* comp) {
    auto* t = Tr(comp, "GetScale");
    return t ? t->localScale() : platform::Vec3{};
  }
  template <class T>
  static T* SetScale(T* comp, platform::Vec3 scale) {
    if (auto* t = Tr(comp, "SetScale")) t->setLocalScale(scale);
    return comp;
  }
  // Uniform scale on all three axes: 1.2f becomes {1.2f, 1.2f, 1.2f}. The Vec3 argument selects
  // the overload above, which also does the null check, so a null is logged once.
  template <class T>
  static T* SetScale(T* comp, float scale) {
    return SetScale(comp, platform::Vec3{scale, scale, scale});
  }

  // The last sibling is drawn on top.
  template <class T>
  static T* SetAsFirstSibling(T* comp) {
    if (auto* t = Tr(comp, "SetAsFirstSibling")) t->SetAsFirstSibling();
    return comp;
  }
  template <class T>
  static T* SetAsLastSibling(T* comp) {
    if (auto* t = Tr(comp, "SetAsLastSibling")) t->SetAsLastSibling();
    return comp;
  }

  // The object's UI rectangle; null for a plain object.
  template <class T>
  static platform::RectTransform* UiRect(T* comp) {
    // Null comes back for a null argument as well as for an object without a rectangle, so callers
    // must test the result before using it.
    auto* t = Tr(comp, "UiRect");
    return t ? RectOf(*t) : nullptr;
  }

  // These need a UI rectangle; without one they log and do nothing.
  template <class T>
  static platform::Vec2 GetAnchorMin(T* comp) {
    // Tr may answer null after logging, and that null is passed straight on, so GetRectValue has
    // to accept a null Transform. The name is given to both calls because either may need it for
    // its log line.
    return GetRectValue(Tr(comp, "GetAnchorMin"), RectField::AnchorMin, "GetAnchorMin");
  }
  template <class T>
  static T* SetAnchorMin(T* comp, platform::Vec2 v) {
    // The pointer is returned whether or not anything was written, so a chain carries on past an
    // object without a rectangle.
    SetRectValue(Tr(comp, "SetAnchorMin"), RectField::AnchorMin, v, "SetAnchorMin");
    return comp;
  }
  template <class T>
  static platform::Vec2 GetAnchorMax(T* comp) {
    return GetRectValue(Tr(comp, "GetAnchorMax"), RectField::AnchorMax, "GetAnchorMax");
  }
  template <class T>
  static T* SetAnchorMax(T* comp, platform::Vec2 v) {
    SetRectValue(Tr(comp, "SetAnchorMax"), RectField::AnchorMax, v, "SetAnchorMax");
    return comp;
  }
  template <class T>
  static platform::Vec2 GetAnchorPosition(T* comp) {
    return GetRectValue(Tr(comp, "GetAnchorPosition"), RectField::AnchoredPosition, "GetAnchorPosition");
  }
  template <class T>
  static T* SetAnchorPosition(T* comp, platform::Vec2 v) {
    SetRectValue(Tr(comp, "SetAnchorPosition"), RectField::AnchoredPosition, v, "SetAnchorPosition");
    return comp;
  }
  template <class T>
  static platform::Vec2 GetOffsetMin(T* comp) {
    return GetRectValue(Tr(comp, "GetOffsetMin"), RectField::OffsetMin, "GetOffsetMin");
  }
  template <class T>
  static T* SetOffsetMin(T* comp, platform::Vec2 v) {
    SetRectValue(Tr(comp, "SetOffsetMin"), RectField::OffsetMin, v, "SetOffsetMin");
    return comp;
  }
  template <class T>
  static platform::Vec2 GetOffsetMax(T* comp) {
    return GetRectValue(Tr(comp, "GetOffsetMax"), RectField::OffsetMax, "GetOffsetMax");
  }
  template <class T>
  static T* SetOffsetMax(T* comp, platform::Vec2 v) {
    SetRectValue(Tr(comp, "SetOffsetMax"), RectField::OffsetMax, v, "SetOffsetMax");
    return comp;
  }
  template <class T>
  static platform::Vec2 GetPivot(T* comp) {
    return GetRectValue(Tr(comp, "GetPivot"), RectField::Pivot, "GetPivot");
  }
  template <class T>
  static T* SetPivot(T* comp, platform::Vec2 v) {
    SetRectValue(Tr(comp, "SetPivot"), RectField::Pivot, v, "SetPivot");
    return comp;
  }

  // Lays the UI rectangle out now (its fitter and layout group included).
  // With children: every UI rectangle of the object and its active
  // descendants, deepest first, the object's own last.
  template <class T>
  static T* ForceRebuildImmediate(T* comp, bool withChildren = false) {
    // Rebuild takes a reference, so it is reached only with a real Transform; the null case ends
    // in Tr.
    if (auto* t = Tr(comp, "ForceRebuildImmediate")) Rebuild(*t, withChildren);
    return comp;
  }

 private:
  // Selects which rectangle property the shared reader and writer work on. This lets one pair of
  // non-template functions serve the six getters and six setters above.
  enum class RectField { AnchorMin, AnchorMax, AnchoredPosition, OffsetMin, OffsetMax, Pivot };

  // The single place where an argument is checked for null and resolved. `op` is the accessor's
  // name, used for the log. T may be const, as when a getter is given a const pointer; the const
  // is stripped for the type tests, and the result is a mutable Transform either way.
  template <class T>
  static platform::Transform* Tr(T* comp, const char* op) {
    if (!comp) {
      LogNull(op);
      return nullptr;
    }
    using U = std::remove_const_t<T>;
    // The branches are chosen at compile time by exact type, so the code of the other branches is
    // not instantiated for this T and need not compile for it.
    if constexpr (std::is_same_v<U, platform::Transform>) {
      return const_cast<U*>(comp);
    } else if constexpr (std::is_same_v<U, platform::GameObject>) {
      return &const_cast<U*>(comp)->transform();
    } else {
      // The condition depends on U, so it fires only when this branch is chosen: passing an
      // unrelated type stops the build with this message.
      static_assert(std::is_base_of_v<platform::Component, U>, "needs a component, Transform or GameObject");
      return &comp->transform();
    }
  }

  static void LogNull(const char* op);
  static platform::RectTransform* RectOf(platform::Transform& t);
  // These two take a pointer where RectOf and Rebuild take a reference, because their callers hand
  // over Tr's result unchecked.
  static platform::Vec2 GetRectValue(platform::Transform* t, RectField field, const char* op);
  static void SetRectValue(platform::Transform* t, RectField field, platform::Vec2 v, const char* op);
  static void Rebuild(platform::Transform& t, bool withChildren);
};

}  // namespace Plonq
