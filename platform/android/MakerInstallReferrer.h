#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The referrer library the game's maker ships on the phone. On the desktop there is no store, so
// it keeps each request and never answers; a test can answer the kept requests with Answer().
class MakerInstallReferrer {
 public:
  using StringObjectCallback = std::function<void(const std::string&)>;

  static MakerInstallReferrer& self();

  void getInstallReferrer(bool isTest, StringObjectCallback callback);
  size_t pendingCount() const { return pending_.size(); }
  // Calls every kept callback once with `result` and forgets them.
  void Answer(const std::string& result);
  void Clear() { pending_.clear(); }

 private:
  std::vector<StringObjectCallback> pending_;
};

}  // namespace platform
