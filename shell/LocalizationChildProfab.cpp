/*
 * Compares the area of the copy on show with the current one and, when they differ, destroys that
 * copy and instantiates the new template under the placeholder's parent, at the placeholder's
 * position.
 */
#include "shell/LocalizationChildProfab.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "shell/I18NManager.h"

namespace Plonq {

void LocalizationChildProfab::OnLanguageUpdate() {
  if (!target || oldArea == I18NManager::area) return;
  platform::Scene& scene = gameObject().scene();
  if (platform::GameObject* old = oldProfab.get()) scene.Destroy(old);
  oldProfab.reset();
  const Area now = I18NManager::area;
  const std::string& name = now == Area::RP ? profabID : now == Area::PHP ? profabPH : profabEn;
  platform::GameObject* copy = scene.Instantiate(name, target->parent());
  if (!copy) {
    platform::Log::Error("LocalizationChildProfab: no template \"" + name + "\"");
    return;
  }
  copy->transform().setLocalPosition(target->localPosition());
  oldProfab = copy;
  // Recorded only after success, so a missing template is tried again at the next update.
  oldArea = now;
}

}  // namespace Plonq
