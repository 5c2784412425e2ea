#pragma once
// Reads back what the game tracked: the properties of every event of one name, in order, from the
// analytics stand-in's file.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"
#include "shell/M_SDK.h"

namespace plonq::test {

inline std::vector<nlohmann::json> TrackedEvents(const platform::Analytics* analytics,
                                                 const std::string& name) {
  std::vector<nlohmann::json> out;
  if (!analytics) return out;
  std::ifstream in(analytics->path());
  const std::string full = Plonq::M_SDK::PrefixedEventName(name);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == full)
      out.push_back(j.value("properties", nlohmann::json::object()));
  }
  return out;
}

}  // namespace plonq::test
