#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/ILocalization.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace Plonq {

// A button whose normal and disabled pictures follow the money area. The button has no sprite swap
// of its own, so this component shows the disabled picture while the button cannot be pressed.
class LocalizationButton : public platform::Behaviour, public ILocalization {
 public:
  platform::Ref<platform::Button> btn;
  platform::Ref<platform::Image> img;
  std::string spEn, spDisableEn, spID, spDisableID, spPh, spDisablePh;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnLanguageUpdate() override;

  const std::string& normalSprite() const { return normal_; }
  const std::string& disabledSprite() const { return disabled_; }

 private:
  void Apply();

  std::string normal_, disabled_;
  bool picked_ = false;
};

}  // namespace Plonq
