#pragma once
#include "framework/core/SettingsBase.h"

namespace Corlane::Page {

// Settings of the page manager's root, canvases and UI camera.
class PageSettings : public SettingsBase {
 public:
  struct Vector2 {
    float x = 0, y = 0;
    void Fields(JsonFields& f) {
      f("x", x);
      f("y", y);
    }
  };

  Vector2 targetScreenSize{720, 1280};
  bool isClearUIOnSceneUnload = true;
  int orderSpace = 200;
  int cameraDepth = 1;
  int cameraClearFlags = 3;  // clear depth only
  bool isUICameraTargetLayerMask = false;
  bool orthographic = false;
  int cameraCullingMask = 32;  // layer 5 alone
  int uiLayer = 5;

  std::string SettingsName() const override;
  int PriotyInWindow() const override { return 5; }
  void Fields(JsonFields& f) override;

  // Values that cannot work go back to their defaults, with a log.
  void Sanitize();
};

}  // namespace Corlane::Page
