#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game's texts by language, from assets/localization/terms.json:
//   { "English": { "term": "text", ... }, "Tagalog": { ... }, "Indonesian": { ... } }
// A lookup falls back to English, then to the term itself, so a missing
// translation shows something readable; each missing term is logged once per
// language.
class Localization {
 public:
  static constexpr const char* kFallbackLanguage = "English";

  // Replaces every language from the file (a path inside the assets folder).
  // False (and a log) when it cannot be read; the languages so far are kept.
  static bool Load(const std::string& assetPath = "localization/terms.json");
  static bool LoadFromJson(const nlohmann::json& terms);
  // Back to nothing loaded, English current, no listeners (tests).
  static void Reset();

  static std::vector<std::string> languages();
  static bool HasLanguage(std::string_view name);
  // False (and a log) for a language that is not loaded; the current one stays.
  static bool SetCurrentLanguage(std::string_view name);
  static const std::string& CurrentLanguage();
  // The system language when it is loaded ("Filipino" counts as Tagalog), else English.
  static void UseSystemLanguage();

  static std::string GetTranslation(std::string_view term);
  static bool HasTerm(std::string_view term, std::string_view language);

  // Called after the current language changed. Returns an id for removal.
  using Listener = std::function<void(const std::string& language)>;
  static int AddLanguageChangedListener(Listener listener);
  static void RemoveLanguageChangedListener(int id);

 private:
  struct State {
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms;
    std::string current = kFallbackLanguage;
    std::set<std::string, std::less<>> logged;  // language + '\n' + term
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
  };
  static State& state();
};

}  // namespace platform
