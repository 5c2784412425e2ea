#pragma once
#include "framework/cfg/SystemLanguage.h"
#include "platform/engine/Component.h"

namespace Corlane::Cfg {

// A scene component that follows the framework's language: when it wakes it hears the current one at
// once, and every change after, until it is destroyed.
class LanguageObserver : public platform::Behaviour {
 public:
  void Awake() override;

 protected:
  virtual void OnObserverAwake() = 0;
  virtual void OnLanguageChanged(SystemLanguage language) = 0;
};

}  // namespace Corlane::Cfg
