#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Zell {
namespace Controllers {
class Controller;
}

// The application's settings object, one per scene.
class Settings : public platform::Behaviour {
 public:
  static inline Settings* instance = nullptr;

  // Scene data.
  platform::Ref<Controllers::Controller> controller;
  bool disableStorage = false;
  bool disableMultitouch = false;
  float designResolutionWidth = 1080;
  float designResolutionHeight = 1920;
  std::string applicationIDApple;
  std::string applicationIDAndroid;

  // Whether more than one pointer is taken; cleared by `disableMultitouch`.
  static inline bool multiTouchEnabled = true;

  void Awake() override;
  void OnDestroy() override;

  // Null (with the error logged) when there is no instance.
  static Settings* GetInstance();
  static Controllers::Controller* GetController();
  static float GetDesignResolutionWidth();
  static float GetDesignResolutionHeight();
  // The store page address (a setting in settings/zell.json) followed by the application's identifier.
  static std::string GetStoreLink();
  static std::string GetApplicationBundle();
  static std::string GetApplicationID();
};

}  // namespace Zell
