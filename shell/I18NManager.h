#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/Area.h"

namespace Plonq {

class ILocalization;

// The language state of the process: 0 English, 1 Tagalog, 2 Indonesian (any other number counts as
// English). A non-English choice is kept in the preference store and wins over every later request.
class I18NManager {
 public:
  static inline const std::string SAVE_KEY = "zellLanguageId";

  static inline int Language = 0;
  static inline Area area = Area::OTHER;
  static inline std::string ServiceCounttry = "US";
  // The language applied last; -1 before the first choice.
  static inline int oldLanguage = -1;

  // Chooses the language at start: a Tagalog device in the Philippines gives Tagalog, an Indonesian
  // system language Indonesian, anything else English (a saved choice wins over all of them).
  static void InitLanguage();
  static void SetLanguage(int type);
  // The reward server's country: "PH" and "ID" (any case) switch the language.
  static void SetCountry(const std::string& countryId);
  // Tells every ILocalization of an active scene object, in scene order.
  static void UpdateLanguageData();
  static std::vector<ILocalization*> FindAllTypes();

  // Whether the device is a Tagalog device in the Philippines; nullopt when the check cannot be made.
  static std::optional<bool> IsLanguageTagalogPH();
  // Replaces the device check (tests); an empty function restores the device's locale check.
  using TagalogCheck = std::function<std::optional<bool>()>;
  static void SetTagalogCheck(TagalogCheck check);

  // Back to the state before the first choice (tests and a fresh session).
  static void Reset();
};

}  // namespace Plonq
