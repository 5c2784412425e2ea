/*
 * Looks the referrer up in the settings and hands the callback one Result before Get returns. The
 * checks run in order and the first to fail sets the error, so ok turns true only after all of
 * them pass.
 */
#include "platform/android/InstallReferrer.h"

#include "platform/engine/Log.h"
#include "platform/resources/JsonRead.h"
#include "platform/resources/Resources.h"

namespace platform {

void InstallReferrer::Get(const std::function<void(const Result&)>& callback) {
  Result r;
  auto settings = Resources::LoadJson("settings/android.json");
  const nlohmann::json* section = settings ? JsonRead::Find(*settings, "installReferrer") : nullptr;
  if (!section || !section->is_object()) {
    r.error = "no install referrer settings";
  } else if (!JsonRead::Bool(*section, "available", true)) {
    r.error = "install referrer service unavailable";
  } else if (const auto* text = JsonRead::Find(*section, "referrer"); !text || !text->is_string()) {
    r.error = "install referrer settings have no referrer text";
  } else {
    // An empty referrer string also counts as success; only a missing or non-string value is an
    // error.
    r.ok = true;
    r.referrer = text->get<std::string>();
  }
  if (!r.ok) Log::Warning("install referrer: " + r.error);
  if (callback) callback(r);
}

}  // namespace platform
