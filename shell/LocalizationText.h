#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "shell/ILocalization.h"

namespace Plonq {

// A label marker with a term key; the localisation package translates the text itself, so the
// language change needs nothing here.
class LocalizationText : public platform::Behaviour, public ILocalization {
 public:
  std::string key = " ";

  void OnLanguageUpdate() override {}
};

}  // namespace Plonq
