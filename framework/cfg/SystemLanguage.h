#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Corlane::Cfg {

// The system-language enumeration the tables and fonts are keyed by; members are named as the
// overlay assets and font folders are ("DialogCfg_English", "Vanta/Fonts/Tagalog").
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Chinese,
  Dutch,
  English,
  French,
  German,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish,
  Tagalog,
  Thai,
  Vietnamese,
  Unknown,
};

// The member's name, "English" for SystemLanguage::English.
std::string SystemLanguageName(SystemLanguage language);
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

}  // namespace Corlane::Cfg
