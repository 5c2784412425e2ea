#pragma once
#include <functional>
#include <string>

namespace platform {

// The store's install referrer, answered from assets/settings/android.json:
//   { "installReferrer": { "available": true, "referrer": "utm_source=..." } }
class InstallReferrer {
 public:
  struct Result {
    bool ok = false;
    std::string referrer;  // empty unless ok
    std::string error;     // why not, unless ok
  };
  // Answers at once on the calling thread.
  static void Get(const std::function<void(const Result&)>& callback);
};

}  // namespace platform
