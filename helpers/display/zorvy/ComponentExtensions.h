#pragma once

namespace platform {
class Component;
class RectTransform;
}  // namespace platform

namespace Zorvy::Helper {

class ComponentExtensions {
 public:
  // The component's UI rectangle; null for a plain object or a null component.
  static platform::RectTransform* uiRect(const platform::Component* cp);
  // (value - from1) / (to1 - from1) * (to2 - from2) + from2, in floats, in that order.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace Zorvy::Helper
