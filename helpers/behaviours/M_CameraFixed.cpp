/*
 * Sets the orthographic size of the camera on its object once, in Start, from the screen size, the
 * UI's reference resolution and the main camera's size. The resolution comes from the
 * referenceResolution hook or, when that is unset, from the scaler on "UIRoot". If something
 * needed is absent, the camera stays unchanged.
 */
#include "helpers/behaviours/M_CameraFixed.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"

namespace Zorvy::Helper {

float M_CameraFixed::FittedSize(float screenWidth, float screenHeight, float refWidth, float refHeight,
                                float size) {
  if (screenWidth <= 0 || refHeight <= 0) return size;
  if (screenHeight / screenWidth <= 1.5f) {
    refWidth = 1080;
    refHeight = 1920;
    size = 7.4f;
  }
  // A 600 x 800 screen has a ratio of 1.33, so the fixed values apply: 7.4 * 450 / 600 = 5.55.
  return size * (refWidth * screenHeight / refHeight) / screenWidth;
}

void M_CameraFixed::Start() {
  platform::Vec2 ref;
  bool haveRef = false;
  if (referenceResolution) {
    haveRef = referenceResolution(ref);
  } else if (platform::GameObject* hub = gameObject().scene().Find("UIRoot")) {
    if (auto* scaler = hub->GetComponent<platform::CanvasScaler>()) {
      ref = scaler->referenceResolution;
      haveRef = true;
    }
  }
  platform::Camera* own = GetComponent<platform::Camera>();
  platform::Camera* main = platform::Camera::main();
  if (!haveRef || !own || !main) {
    platform::Log::Warning(
        "M_CameraFixed: needs the UI root's scaler, a main camera and a camera on its object");
    return;
  }
  own->orthographicSize = FittedSize(screenSize.x, screenSize.y, ref.x, ref.y, main->orthographicSize);
}

}  // namespace Zorvy::Helper
