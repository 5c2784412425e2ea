#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/Area.h"
#include "shell/ILocalization.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Plonq {

// Puts the area's copy of a scene template beside a placeholder, replacing the copy of the area
// before. The templates are names registered with the scene.
class LocalizationChildProfab : public platform::Behaviour, public ILocalization {
 public:
  platform::Transform* target = nullptr;
  std::string profabEn, profabID, profabPH;
  platform::Ref<platform::GameObject> oldProfab;
  Area oldArea = Area::OTHER;

  void Start() override { OnLanguageUpdate(); }
  void OnLanguageUpdate() override;
};

}  // namespace Plonq
