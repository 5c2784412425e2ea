#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// The animation lengths (seconds) and skins of each named skeleton, for the
// skeletal-animation stand-ins. Unknown skeletons and animations last 1 s.
class SkeletonData {
 public:
  static constexpr float kDefaultDuration = 1.0f;

  static void Register(const std::string& skeleton, std::unordered_map<std::string, float> durations,
                       std::vector<std::string> skins = {});
  static bool Has(const std::string& skeleton);
  static bool HasAnimation(const std::string& skeleton, const std::string& animation);
  static float Duration(const std::string& skeleton, const std::string& animation);
  static std::vector<std::string> Skins(const std::string& skeleton);
  static void Clear();
};

}  // namespace platform
