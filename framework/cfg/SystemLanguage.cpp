/*
 * Converts languages to names and back through one table, so the two directions cannot disagree. A
 * member added to the enumeration needs a row here, or it reads as "Unknown" and its name does not
 * parse.
 */
#include "framework/cfg/SystemLanguage.h"

#include <array>
#include <utility>

namespace Corlane::Cfg {
namespace {

// The size must equal the number of rows: a spare row would hold a null name, which
// ParseSystemLanguage cannot compare.
constexpr std::array<std::pair<SystemLanguage, const char*>, 18> kNames{{
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Tagalog, "Tagalog"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Unknown, "Unknown"},
}};

}  // namespace

std::string SystemLanguageName(SystemLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  return "Unknown";
}

// Matching is exact, so "english" gives none, while "Unknown" parses as a member.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (name == text) return value;
  return std::nullopt;
}

}  // namespace Corlane::Cfg
