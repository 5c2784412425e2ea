#pragma once
#include <functional>
#include <string>

namespace Zell::Platform {

// Front of the platform's tracking-permission request. On this platform no
// permission has to be asked: a request answers at once.
class ATTrackingMgr {
 public:
  using Callback = std::function<void()>;

  static bool NeedShowAtt() { return false; }
  // Keeps `callBack` (null included) and runs it at once when it is set.
  static void RequestIDFA(Callback callBack);
  // Entry for an answer that arrives later: runs the kept action again.
  static void RequestIDFACallBack(const std::string& msg);

 private:
  static Callback& Stored();
};

}  // namespace Zell::Platform
