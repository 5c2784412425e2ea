/*
 * Passes the request straight to the maker's referrer library, moving the callback along and
 * keeping nothing.
 */
#include "shell/ReferrerReceiver.h"

#include "platform/android/MakerInstallReferrer.h"

namespace Plonq {

void ReferrerReceiver::getInstallReferrer(std::function<void(const std::string&)> callback, bool isTest) {
  platform::MakerInstallReferrer::self().getInstallReferrer(isTest, std::move(callback));
}

}  // namespace Plonq
