/*
 * Answers the two review steps through work posted with no delay, so neither callback runs inside
 * the call that passed it. The steps share requested_: a successful request sets it and a launch
 * uses it up.
 */
#include "platform/sdk/Review.h"

#include "platform/engine/Log.h"
#include "platform/resources/JsonRead.h"

namespace platform {

Review::Settings Review::Settings::FromJson(const nlohmann::json& section) {
  Settings s;
  s.requestSucceeds = JsonRead::Bool(section, "requestSucceeds", s.requestSucceeds);
  return s;
}

void Review::RequestFlow(std::function<void(bool)> callback) {
  calls_.push_back("RequestFlow");
  Log::Info("review: request flow");
  const bool ok = settings_.requestSucceeds;
  Post(0, [this, ok, cb = std::move(callback)] {
    // A failed request does not take back an earlier success that no launch has used yet.
    requested_ = requested_ || ok;
    if (cb) cb(ok);
  });
}

void Review::LaunchFlow(std::function<void(bool)> callback) {
  calls_.push_back("LaunchFlow");
  Log::Info("review: launch flow");
  Post(0, [this, cb = std::move(callback)] {
    // Read when the answer runs, not when LaunchFlow is called, so a launch posted right after a
    // request in the same frame sees that request's result.
    const bool ok = requested_;
    if (!ok) Log::Warning("review: launch without a successful request");
    requested_ = false;  // one request serves one launch
    if (cb) cb(ok);
  });
}

}  // namespace platform
