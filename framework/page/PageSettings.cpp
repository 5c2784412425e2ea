/*
 * Binds the page settings to their JSON keys and repairs values that the canvas code cannot work
 * with. Sanitize edits the object in place and resets one bad field at a time, leaving the others
 * as loaded.
 */
#include "framework/page/PageSettings.h"

#include <cmath>

#include "framework/utils/PDebug.h"

namespace Corlane::Page {

std::string PageSettings::SettingsName() const { return "页面设置"; }

void PageSettings::Fields(JsonFields& f) {
  f("targetScreenSize", targetScreenSize);
  f("isClearUIOnSceneUnload", isClearUIOnSceneUnload);
  f("orderSpace", orderSpace);
  f("cameraDepth", cameraDepth);
  f("cameraClearFlags", cameraClearFlags);
  f("isUICameraTargetLayerMask", isUICameraTargetLayerMask);
  f("orthographic", orthographic);
  f("cameraCullingMask", cameraCullingMask);
  f("uiLayer", uiLayer);
}

void PageSettings::Sanitize() {
  const PageSettings d;
  auto bad = [](const char* name) {
    PDebug::LogWarning("PageSettings: " + std::string(name) + " is out of range; using the default");
  };
  // Both sides must be positive because CreateCanvas divides by them. One bad side resets the
  // pair, so 720 x 0 becomes 720 x 1280.
  if (!(std::isfinite(targetScreenSize.x) && std::isfinite(targetScreenSize.y) && targetScreenSize.x > 0 &&
        targetScreenSize.y > 0)) {
    bad("targetScreenSize");
    targetScreenSize = d.targetScreenSize;
  }
  // Five layers apart must still fit a sorting order.
  if (orderSpace < 0 || orderSpace > 100000) {
    bad("orderSpace");
    orderSpace = d.orderSpace;
  }
  if (uiLayer < 0 || uiLayer > 31) {
    bad("uiLayer");
    uiLayer = d.uiLayer;
  }
}

}  // namespace Corlane::Page
