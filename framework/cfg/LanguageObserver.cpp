/*
 * Lets the subclass set itself up first and subscribes second, because subscribing already
 * delivers the current language to it.
 */
#include "framework/cfg/LanguageObserver.h"

#include "framework/core/Vanta.h"

namespace Corlane::Cfg {

void LanguageObserver::Awake() {
  OnObserverAwake();
  auto* language = Vanta::Language();
  if (!language) return;  // logged by the facade
  language->Subscribe([this](const SystemLanguage& l) { OnLanguageChanged(l); }).AddTo(this);
}

}  // namespace Corlane::Cfg
