#pragma once
#include <memory>

namespace Plonq {

// The app version that the player had last, under the preference key "zellSysVersionUser". Nothing
// in the game calls it yet.
class VersionManager {
 public:
  static constexpr int Version = 11;

  // The single instance, made and read from the store on the first call.
  static VersionManager& Create();
  static VersionManager* ins() { return instance_.get(); }
  // Forgets the instance (tests).
  static void Destroy() { instance_.reset(); }

  // The version the player had before this run (0 for a first run).
  int OldPlayerVer() const { return oldUserVersion; }
  // Records the current version when the stored one is older, and asks the store to reach the disk.
  void CheckVersion();

  int curVersion = Version;
  int userVersion = 0;
  int oldUserVersion = 0;

 private:
  VersionManager() = default;
  static inline std::unique_ptr<VersionManager> instance_;
};

}  // namespace Plonq
