#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/ILocalization.h"

namespace platform {
class Image;
}

namespace Plonq {

// An image whose picture follows the money area.
class LocalizationImage : public platform::Behaviour, public ILocalization {
 public:
  platform::Ref<platform::Image> img;
  std::string spEn, spID, spPh;

  void Awake() override;
  void Start() override { OnLanguageUpdate(); }
  void OnLanguageUpdate() override;
};

}  // namespace Plonq
