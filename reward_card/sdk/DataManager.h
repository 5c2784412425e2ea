#pragma once
#include "platform/engine/Context.h"
#include "platform/prefs/PrefsStore.h"

namespace Quenbrook::Sdk::Gift {

// The reward-card SDK's saved state. So far only the organic-install verdict
// that the attribution start-up saves and the SDK's start waits for; the rest
// of the SDK's state comes with the reward-card issue.
class DataManager {
 public:
  static constexpr const char* kNaturalKey = "Quenbrook_Natural";

  static void Natural(bool organic) {
    if (auto* prefs = platform::Context::Get<platform::PrefsStore>())
      prefs->SetInt(kNaturalKey, organic ? 1 : 0);
  }
  static bool Natural() {
    auto* prefs = platform::Context::Get<platform::PrefsStore>();
    return prefs && prefs->GetInt(kNaturalKey, 0) == 1;
  }
  // Whether a verdict was ever saved.
  static bool HasNatural() {
    auto* prefs = platform::Context::Get<platform::PrefsStore>();
    return prefs && prefs->HasKey(kNaturalKey);
  }
};

}  // namespace Quenbrook::Sdk::Gift
