#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plonq {

// Bounds of --speed other than 0 (as fast as possible).
constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 1000;

// Command-line flags of the game executable. Numbers are plain decimal text.
struct Options {
  bool headless = false;
  bool autoplay = false;
  std::optional<double> seconds;  // game time to run, then stop
  double speed = 1.0;             // game time per wall time; 0 = as fast as possible
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string screenshot;
  float scale = 1.0f;
  bool mute = false;
  std::string rewardServer;  // both reward server roots, "http(s)://host[:port]"
  std::string caFile;        // certificate authorities for TLS instead of the system store
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  bool ok = true;
  std::string error;  // set when !ok
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace plonq
