/*
 * Keeps one settings object reachable through a static pointer and applies its scene options when
 * it wakes. The static getters go through GetInstance, except the store link and bundle, which
 * need no instance. Before Awake or after OnDestroy, the getters that need one log an error and
 * return null, zero or an empty string.
 */
#include "helpers/zell/components/Settings.h"

#include "helpers/zell/components/controllers/Controller.h"
#include "helpers/zell/utils/Storage.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace Zell {

void Settings::Awake() {
  SkipFrameCalls();
  // A second object leaves here before any option is applied, so the first one's settings stay in
  // force.
  if (instance && instance != this) {
    platform::Log::Error("Error: Settings instance already created");
    return;
  }
  instance = this;
  platform::Application::setTargetFrameRate(60);
  if (disableStorage) Storage::Clear();
  if (disableMultitouch) multiTouchEnabled = false;
}

void Settings::OnDestroy() {
  // A rejected duplicate must not clear the pointer to the object that is still registered.
  if (instance == this) instance = nullptr;
}

Settings* Settings::GetInstance() {
  if (!instance) platform::Log::Error("Error: Settings instance does not created");
  return instance;
}

Controllers::Controller* Settings::GetController() {
  Settings* s = GetInstance();
  return s ? s->controller.get() : nullptr;
}

float Settings::GetDesignResolutionWidth() {
  Settings* s = GetInstance();
  // Zero stands for a missing instance, so check it before dividing by this size.
  return s ? s->designResolutionWidth : 0;
}

float Settings::GetDesignResolutionHeight() {
  Settings* s = GetInstance();
  return s ? s->designResolutionHeight : 0;
}

std::string Settings::GetStoreLink() {
  std::string page;
  // A missing file, a non-object root or a value that is not a string leaves the page empty, and
  // the result is then the bundle identifier alone.
  if (auto cfg = platform::Resources::LoadJson("settings/zell"); cfg && cfg->is_object()) {
    auto it = cfg->find("storePage");
    if (it != cfg->end() && it->is_string()) page = it->get<std::string>();
  }
  return page + GetApplicationBundle();
}

std::string Settings::GetApplicationBundle() { return platform::Application::identifier(); }

std::string Settings::GetApplicationID() {
  Settings* s = GetInstance();
  return s ? s->applicationIDAndroid : std::string();
}

}  // namespace Zell
