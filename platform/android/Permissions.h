#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Android runtime permissions, tested and requested by name. The desktop has none to ask for: a
// request is granted at once (and remembered for the process); tests can refuse names.
class Permissions {
 public:
  static bool HasUserAuthorizedPermission(std::string_view name);
  static void RequestUserPermission(std::string_view name);
  // Requests that will be refused from now on (tests).
  static void SetRefused(std::vector<std::string> names);
  static int requestCount(std::string_view name);
  static void Reset();
};

// Opening a web address in the browser: the desktop stand-in logs the address and keeps it.
class Browser {
 public:
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& opened();
  static void Reset();
};

}  // namespace platform
