#pragma once
#include <string>
#include <string_view>

namespace platform {

// Country and language checks on the system locale ("fil_PH.UTF-8").
class DeviceLocale {
 public:
  // The system locale (Application::systemLocale()) is Filipino or Tagalog in
  // the Philippines: fil_PH or tl_PH, with any encoding or modifier suffix.
  static bool IsTagalogPH();
  static bool IsTagalogPH(std::string_view locale);
  // The language and country codes of a POSIX locale, lowercase and uppercase
  // ("fil", "PH"); empty when absent.
  static std::string Language(std::string_view locale);
  static std::string Country(std::string_view locale);
};

}  // namespace platform
