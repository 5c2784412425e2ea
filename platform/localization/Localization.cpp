/*
 * Keeps one process-wide table of texts per language and answers lookups from it, falling back
 * from the current language to English and then to the term itself. Loading builds a new table and
 * swaps it in whole, then moves to English if the current language has gone. Language changes go
 * through SetCurrentLanguage, which notifies the listeners on the calling thread. The shared state
 * has no lock, so calls from several threads need outside ordering.
 */
#include "platform/localization/Localization.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace platform {

Localization::State& Localization::state() {
  static State s;
  return s;
}

bool Localization::Load(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) {
    Log::Error("localization: cannot load " + assetPath);
    return false;
  }
  return LoadFromJson(*j);
}

bool Localization::LoadFromJson(const nlohmann::json& terms) {
  if (!terms.is_object()) {
    Log::Error("localization: the terms are not a JSON object of languages");
    return false;
  }
  State& s = state();
  // Filled apart from the live table, so listeners and lookups never meet a half-loaded one. A
  // language skipped below is absent afterwards, even if an earlier load had it.
  decltype(s.terms) loaded;
  for (const auto& [language, table] : terms.items()) {
    if (!table.is_object()) {
      Log::Error("localization: language " + language + " is not an object of terms");
      continue;
    }
    auto& into = loaded[language];
    for (const auto& [term, text] : table.items()) {
      if (text.is_string())
        into[term] = text.get<std::string>();
      else
        Log::Warning("localization: " + language + " term \"" + term + "\" is not text");
    }
  }
  s.terms = std::move(loaded);
  s.logged.clear();
  // Listeners hear of a reload only when it forces this switch; if the current language survives,
  // its texts change without a call.
  if (!HasLanguage(s.current) && HasLanguage(kFallbackLanguage)) SetCurrentLanguage(kFallbackLanguage);
  return true;
}

void Localization::Reset() { state() = State{}; }

std::vector<std::string> Localization::languages() {
  std::vector<std::string> out;
  for (const auto& [name, table] : state().terms) out.push_back(name);
  return out;
}

bool Localization::HasLanguage(std::string_view name) { return state().terms.count(name) != 0; }

bool Localization::SetCurrentLanguage(std::string_view name) {
  State& s = state();
  if (!HasLanguage(name)) {
    Log::Warning("localization: no language named " + std::string(name));
    return false;
  }
  if (s.current == name) return true;
  s.current = std::string(name);
  // Listeners may add or remove listeners; a removed one is not called.
  auto snapshot = s.listeners;
  for (auto& [id, fn] : snapshot) {
    // Checks the live list, since the snapshot still holds listeners removed by an earlier
    // callback. Ones added during the loop are not in the snapshot and wait for the next change.
    bool still =
        std::any_of(s.listeners.begin(), s.listeners.end(), [id = id](auto& p) { return p.first == id; });
    if (still && fn) fn(s.current);
  }
  return true;
}

const std::string& Localization::CurrentLanguage() { return state().current; }

void Localization::UseSystemLanguage() {
  std::string lang = Application::systemLanguage();
  if (lang == "Filipino") lang = "Tagalog";
  // If English is not loaded either, SetCurrentLanguage refuses it and the current language stays.
  SetCurrentLanguage(HasLanguage(lang) ? lang : std::string(kFallbackLanguage));
}

bool Localization::HasTerm(std::string_view term, std::string_view language) {
  const State& s = state();
  auto lang = s.terms.find(language);
  return lang != s.terms.end() && lang->second.count(term) != 0;
}

std::string Localization::GetTranslation(std::string_view term) {
  State& s = state();
  auto lookup = [&](std::string_view language) -> const std::string* {
    auto lang = s.terms.find(language);
    if (lang == s.terms.end()) return nullptr;
    auto it = lang->second.find(term);
    return it == lang->second.end() ? nullptr : &it->second;
  };
  if (const std::string* text = lookup(s.current)) return *text;
  const std::string* english = s.current == kFallbackLanguage ? nullptr : lookup(kFallbackLanguage);
  // With Tagalog current and the term "play", the key is "Tagalog\nplay"; insert reports true only
  // the first time, so repeated lookups stay quiet until a load clears the set.
  std::string key = s.current + '\n' + std::string(term);
  if (s.logged.insert(key).second) {
    Log::Warning("localization: no " + s.current + " text for \"" + std::string(term) + "\"" +
                 (english ? "; using English" : ""));
  }
  return english ? *english : std::string(term);
}

int Localization::AddLanguageChangedListener(Listener listener) {
  State& s = state();
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveLanguageChangedListener(int id) {
  std::erase_if(state().listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace platform
