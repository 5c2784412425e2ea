/*
 * Reads the stored app version once and raises it to the current one when CheckVersion is called.
 */
#include "player_state/VersionManager.h"

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Plonq {
namespace {
constexpr const char* kVersionKey = "zellSysVersionUser";
}

VersionManager& VersionManager::Create() {
  if (!instance_) {
    instance_.reset(new VersionManager());
    auto* store = platform::Context::Get<platform::PrefsStore>();
    if (!store) platform::Log::Warning("version record: no preference store; the stored version reads 0");
    // Both fields start equal, and CheckVersion raises only userVersion. With 9 stored, it ends at
    // 11 while oldUserVersion still says 9.
    instance_->userVersion = instance_->oldUserVersion = store ? store->GetInt(kVersionKey, 0) : 0;
  }
  return *instance_;
}

void VersionManager::CheckVersion() {
  // A stored version equal to or above the current one is left alone, so the record is never
  // lowered.
  if (userVersion >= curVersion) return;
  userVersion = curVersion;
  auto* store = platform::Context::Get<platform::PrefsStore>();
  if (!store) {
    platform::Log::Warning("version record: no preference store; version " + std::to_string(curVersion) +
                           " not kept");
    return;
  }
  store->SetInt(kVersionKey, userVersion);
  store->Save();
}

}  // namespace Plonq
