#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdk/SimulatedService.h"

namespace platform {

// The in-app review stand-in: each call is kept in calls() and logged, and
// answered on the next frame. A launch needs a successful request first.
class Review : public SimulatedService {
 public:
  struct Settings {
    bool requestSucceeds = true;
    static Settings FromJson(const nlohmann::json& section);  // the "review" section
  };

  Review() : Review(Settings()) {}
  explicit Review(Settings settings) : settings_(settings) {}

  void RequestFlow(std::function<void(bool ok)> callback);
  void LaunchFlow(std::function<void(bool ok)> callback);
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  Settings settings_;
  bool requested_ = false;
  std::vector<std::string> calls_;
};

}  // namespace platform
