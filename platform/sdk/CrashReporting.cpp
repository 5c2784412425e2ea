/*
 * Keeps its reports in memory: the first Init fixes key, version and options, and RecordError
 * appends messages in order, with a warning but no loss before Init.
 */
#include "platform/sdk/CrashReporting.h"

#include "platform/engine/Log.h"

namespace platform {

void CrashReporting::Init(const std::string& key, const std::string& version, const nlohmann::json& options) {
  if (initialized_) {
    Log::Warning("crash reporting: already initialised");
    return;
  }
  initialized_ = true;
  key_ = key;
  version_ = version;
  // Anything but an object is replaced, so options() can be read as one.
  options_ = options.is_object() ? options : nlohmann::json::object();
  Log::Info("crash reporting: recording for version " + version + (key.empty() ? " (no key)" : ""));
}

void CrashReporting::RecordError(const std::string& message) {
  if (!initialized_) Log::Warning("crash reporting: error recorded before Init");
  errors_.push_back(message);
}

}  // namespace platform
