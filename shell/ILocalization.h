#pragma once

namespace Plonq {

// A scene behaviour that re-picks its texts or pictures when the language changes.
class ILocalization {
 public:
  virtual ~ILocalization() = default;
  virtual void OnLanguageUpdate() = 0;
};

}  // namespace Plonq
