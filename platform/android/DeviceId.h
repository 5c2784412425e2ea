#pragma once
#include <string>

namespace platform {

// The install's device id: 32 lowercase hex characters, made once from the
// system's random source and kept in <data folder>/device_id, so it stays the
// same across runs. It never draws from platform::Random: whether the file
// existed must not change the game's seeded sequence.
class DeviceId {
 public:
  // The id of Application::persistentDataPath(). Without a data folder, or
  // when the file cannot be written, an id for this process only (logged).
  static std::string Get();
  // Forgets the ids read so far, as a new process would.
  static void ClearCache();
  static bool IsValid(const std::string& id);
};

}  // namespace platform
