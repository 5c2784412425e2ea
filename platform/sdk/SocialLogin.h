#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdk/SimulatedService.h"

namespace platform {

// The social login stand-in. LogIn answers after `loginDelaySeconds` with the
// user id of the settings, or with a failure when the settings say so.
class SocialLogin : public SimulatedService {
 public:
  struct Settings {
    std::string userId = "10000000000001";
    bool loginSucceeds = true;
    std::string failureMessage = "login failed";
    double loginDelaySeconds = 0.5;
    // The social network's profile-picture address; "[userid]" stands for the user id. The
    // environment variable PLONQ_SOCIAL_PICTURE_URL replaces it (scripts/play points it at the
    // local reward server).
    std::string pictureUrl;
    // The "social" section of sdk.json.
    static Settings FromJson(const nlohmann::json& section);
  };
  struct Result {
    bool ok = false;
    std::string userId;
    std::string error;
  };

  SocialLogin() : SocialLogin(Settings()) {}
  explicit SocialLogin(Settings settings) : settings_(std::move(settings)) {}

  const Settings& settings() const { return settings_; }
  void Init(const std::string& appId);
  bool initialized() const { return initialized_; }
  void ActivateApp();
  int activations() const { return activations_; }
  // Fails without Init. One login at a time: a second while one runs fails.
  void LogIn(const std::vector<std::string>& permissions, std::function<void(const Result&)> callback);
  void LogOut();
  bool IsLoggedIn() const { return loggedIn_; }
  const std::string& UserId() const { return userId_; }
  const std::vector<std::string>& permissions() const { return permissions_; }

 private:
  Settings settings_;
  bool initialized_ = false;
  bool loggingIn_ = false;
  bool loggedIn_ = false;
  int activations_ = 0;
  std::string userId_;
  std::vector<std::string> permissions_;
};

}  // namespace platform
