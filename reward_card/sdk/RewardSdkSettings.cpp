/*
 * Reads the reward server's settings at most once and keeps the result in one process-wide slot
 * that all callers share. Get fills the slot on first use by passing the JSON through Parse, which
 * accepts a complete, valid set of values or nothing. OverrideRoot changes the roots inside that
 * same slot, and Reset empties it, which also ends the life of any reference Get handed out
 * earlier.
 */
#include "reward_card/sdk/RewardSdkSettings.h"

#include <cctype>

#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace Quenbrook::Sdk::Gift {
namespace {

constexpr const char* kPath = "settings/reward_sdk.json";

// An empty optional means loading has not been tried; a default-constructed value inside it means
// loading was tried and failed.
std::optional<RewardSdkSettings>& Loaded() {
  static std::optional<RewardSdkSettings> loaded;
  return loaded;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLowerHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The returned pointer refers into `j`, so it is valid only while `j` lives unchanged.
const std::string* StringField(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::optional<platform::Crypto::Bytes> RewardSdkSettings::HexToBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  platform::Crypto::Bytes out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For example, "1f" gives 1 * 16 + 15 = 31. Empty input yields an empty array, not nullopt.
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

bool RewardSdkSettings::IsRootUrl(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  auto colon = rest.find(':');
  // Without a colon, npos makes this take all of `rest`, so a slash or query ends up in the host
  // and fails the character check below.
  std::string_view host = rest.substr(0, colon);
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' || host.back() == '.') {
    return false;
  }
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  if (colon == std::string_view::npos) return true;
  std::string_view port = rest.substr(colon + 1);
  // Five digits cap the value at 99999, so the sum cannot overflow before the range check turns
  // down, say, 70000.
  if (port.empty() || port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

std::optional<RewardSdkSettings> RewardSdkSettings::Parse(const nlohmann::json& j) {
  auto bad = [](const std::string& why) -> std::optional<RewardSdkSettings> {
    platform::Log::Error("reward settings: " + why + "; the reward server is off for this run");
    return std::nullopt;
  };
  if (!j.is_object()) return bad("not a JSON object");
  RewardSdkSettings s;
  for (auto [key, into] : {std::pair{"ROOT_URL_CN", &s.rootCn}, std::pair{"ROOT_URL_FO", &s.rootFo}}) {
    const std::string* v = StringField(j, key);
    if (!v) return bad(std::string("\"") + key + "\" is missing or not text");
    if (!IsRootUrl(*v)) return bad(std::string("\"") + key + "\" is not an http(s)://host[:port] address");
    *into = *v;
  }
  // The key and the vector are secrets: their values are never logged.
  const std::string* key = StringField(j, "ReleaseKey");
  if (!key || key->size() != 32 || !IsLowerHex(*key))
    return bad("\"ReleaseKey\" is not 32 lower-case hex characters");
  s.releaseKey = *key;
  const std::string* iv = StringField(j, "IV");
  // The length is tested first because HexToBytes accepts any even count; 32 digits give the 16
  // bytes required.
  auto ivBytes = iv && iv->size() == 32 ? HexToBytes(*iv) : std::nullopt;
  if (!ivBytes) return bad("\"IV\" is not 32 hex characters");
  s.iv = std::move(*ivBytes);
  return s;
}

const RewardSdkSettings& RewardSdkSettings::Get() {
  auto& loaded = Loaded();
  if (!loaded) {
    std::optional<RewardSdkSettings> parsed;
    if (auto j = platform::Resources::LoadJson(kPath)) {
      parsed = Parse(*j);
    } else {
      platform::Log::Error(std::string("reward settings: ") + kPath +
                           " could not be read; the reward server is off for this run");
    }
    // Failure is stored too, so later calls neither reread the file nor log again.
    loaded = parsed ? std::move(*parsed) : RewardSdkSettings{};
  }
  return *loaded;
}

void RewardSdkSettings::OverrideRoot(std::string url) {
  // Fills the slot first; otherwise the dereference below could hit an empty optional.
  Get();
  auto& s = *Loaded();
  platform::Log::Info("reward settings: both reward server roots point at " + url);
  // Copy before the move, which gives up the contents of `url`.
  s.rootCn = url;
  s.rootFo = std::move(url);
}

void RewardSdkSettings::Reset() { Loaded().reset(); }

}  // namespace Quenbrook::Sdk::Gift
