/*
 * Takes a locale name apart by text search: the suffix is cut first, then the first "_" or "-"
 * divides language from country. The Tagalog check compares these normalised parts, so letter case
 * does not matter to it.
 */
#include "platform/android/DeviceLocale.h"

#include <cctype>

#include "platform/engine/Application.h"

namespace platform {
namespace {
// The locale without its ".encoding" and "@modifier" parts.
std::string_view Base(std::string_view locale) {
  size_t end = locale.find_first_of(".@");
  return end == std::string_view::npos ? locale : locale.substr(0, end);
}
}  // namespace

std::string DeviceLocale::Language(std::string_view locale) {
  std::string_view base = Base(locale);
  std::string out;
  // Without a separator the search gives npos and substr takes the whole base, so "C" yields "c".
  for (char c : base.substr(0, base.find_first_of("_-")))
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string DeviceLocale::Country(std::string_view locale) {
  std::string_view base = Base(locale);
  size_t sep = base.find_first_of("_-");
  if (sep == std::string_view::npos) return "";
  std::string out;
  // Takes everything after the first separator, so "zh_Hans_CN" gives "HANS_CN".
  for (char c : base.substr(sep + 1)) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool DeviceLocale::IsTagalogPH(std::string_view locale) {
  std::string lang = Language(locale);
  return (lang == "fil" || lang == "tl") && Country(locale) == "PH";
}

bool DeviceLocale::IsTagalogPH() { return IsTagalogPH(Application::systemLocale()); }

}  // namespace platform
