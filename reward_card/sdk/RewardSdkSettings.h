#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace Quenbrook::Sdk::Gift {

// The reward server's deployment values from assets/settings/reward_sdk.json: the two root
// addresses, the release key and the fixed vector of the body cipher. Bad or missing settings are
// logged and leave the roots empty, so the game stays a plain coin game.
class RewardSdkSettings {
 public:
  std::string rootCn;          // "ROOT_URL_CN", e.g. "https://host" (no trailing slash)
  std::string rootFo;          // "ROOT_URL_FO"
  std::string releaseKey;      // "ReleaseKey", 32 lower-case hex characters
  platform::Crypto::Bytes iv;  // "IV" (32 hex characters), 16 bytes; empty when unusable

  // Loaded on first use from the assets folder (platform::Application::assetsPath()).
  static const RewardSdkSettings& Get();
  // Points both roots at `url` (the app's --reward-server flag); the caller has validated it.
  static void OverrideRoot(std::string url);
  // Forgets what was loaded and overridden; the next Get() reads the file again.
  static void Reset();

  // The settings object as the file holds it; nullopt (logged) when any value is missing or bad.
  static std::optional<RewardSdkSettings> Parse(const nlohmann::json& j);
  // "http://" or "https://", a host name or IPv4 address, an optional ":port" (1-65535) and
  // nothing after: no path, no trailing slash, no query.
  static bool IsRootUrl(std::string_view url);
  // 2n hex digits (either case) as n bytes; nullopt otherwise.
  static std::optional<platform::Crypto::Bytes> HexToBytes(std::string_view hex);
};

}  // namespace Quenbrook::Sdk::Gift
