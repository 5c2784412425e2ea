/*
 * Plays out a login from the settings, without a network. Init has to come before LogIn, and every
 * outcome, refusals included, reaches the callback through Post and not inside the call.
 * loggingIn_ is set from an accepted LogIn until its answer runs, and the login state is updated
 * before the callback, which can therefore read it.
 */
#include "platform/sdk/SocialLogin.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/resources/JsonRead.h"

namespace platform {

SocialLogin::Settings SocialLogin::Settings::FromJson(const nlohmann::json& section) {
  Settings s;
  // Each read passes the field's current value as its fallback, so the defaults are written only
  // in the struct.
  s.userId = JsonRead::String(section, "userId", s.userId);
  s.loginSucceeds = JsonRead::Bool(section, "loginSucceeds", s.loginSucceeds);
  s.failureMessage = JsonRead::String(section, "failureMessage", s.failureMessage);
  // A negative delay becomes 0, so -2 answers as soon as the queue is next run.
  s.loginDelaySeconds = std::max(0.0, JsonRead::Number(section, "loginDelaySeconds", s.loginDelaySeconds));
  s.pictureUrl = JsonRead::String(section, "pictureUrl", s.pictureUrl);
  // Checked after the section is read so that the environment wins; a variable set to nothing
  // counts as unset.
  if (const char* env = std::getenv("PLONQ_SOCIAL_PICTURE_URL"); env && *env) {
    const std::string_view url(env);
    if (url.starts_with("https://") || url.starts_with("http://")) {
      s.pictureUrl = url;
    } else {
      Log::Warning("social login: PLONQ_SOCIAL_PICTURE_URL is not an http(s) address; ignored");
    }
  }
  return s;
}

void SocialLogin::Init(const std::string& appId) {
  if (appId.empty()) Log::Warning("social login: Init without an app id");
  initialized_ = true;
}

void SocialLogin::ActivateApp() {
  if (!initialized_) Log::Warning("social login: ActivateApp before Init");
  ++activations_;
}

void SocialLogin::LogIn(const std::vector<std::string>& permissions,
                        std::function<void(const Result&)> callback) {
  // Moves the callback out of LogIn's parameter, so it can be used once per call; both uses return
  // at once. It leaves loggingIn_ alone, so refusing a second login does not disturb the running
  // one.
  auto fail = [this, &callback](std::string why) {
    Log::Warning("social login: " + why);
    Post(0, [cb = std::move(callback), why] {
      if (cb) cb(Result{false, "", why});
    });
  };
  if (!initialized_) return fail("LogIn before Init");
  if (loggingIn_) return fail("a login is already running");
  loggingIn_ = true;
  // The permissions are captured by copy, since the caller's vector may be gone when the delay has
  // passed.
  Post(settings_.loginDelaySeconds, [this, permissions, cb = std::move(callback)] {
    // Cleared before the callback runs, so the callback may start another login.
    loggingIn_ = false;
    Result r;
    // An empty user id counts as a failure even when loginSucceeds is set.
    if (settings_.loginSucceeds && !settings_.userId.empty()) {
      r.ok = true;
      r.userId = settings_.userId;
      loggedIn_ = true;
      userId_ = settings_.userId;
      permissions_ = permissions;
    } else {
      r.error = settings_.failureMessage;
      Log::Warning("social login: " + r.error);
    }
    if (cb) cb(r);
  });
}

void SocialLogin::LogOut() {
  loggedIn_ = false;
  userId_.clear();
  permissions_.clear();
}

}  // namespace platform
