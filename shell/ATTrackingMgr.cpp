#include "shell/ATTrackingMgr.h"

#include "platform/engine/Log.h"

namespace Zell::Platform {

ATTrackingMgr::Callback& ATTrackingMgr::Stored() {
  static Callback callback;
  return callback;
}

void ATTrackingMgr::RequestIDFA(Callback callBack) {
  Stored() = std::move(callBack);
  if (Stored()) {
    // Copied: the action may ask again and replace the stored one while it runs.
    Callback run = Stored();
    run();
  }
}

void ATTrackingMgr::RequestIDFACallBack(const std::string& /*msg*/) {
  platform::Log::Info("ATTrackingMgr: tracking permission answered");
  if (Stored()) {
    Callback run = Stored();
    run();
  }
}

}  // namespace Zell::Platform
