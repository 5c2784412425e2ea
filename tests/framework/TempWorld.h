#pragma once
#include <string>

#include "tests/support/TestFolders.h"

namespace fwtest {

// A fresh assets folder and data folder, set as the application's paths while it lives (both are
// removed at the end), with the framework's settings files written on request.
class TempWorld : public plonq::test::TestFolders {
 public:
  TempWorld();

  // Writes a file inside the assets folder, making its folders.
  void WriteAsset(const std::string& relative, const std::string& text) const { Write(relative, text); }
  // The framework's settings files, as a test needs them.
  void WriteVantaSettings(const std::string& resManager, const std::string& otherManagersJson) const;
  void WriteCfgSettings() const;
  void WriteDataSettings(bool encrypted, const std::string& key = "test-key-16bytes") const;
  // Points the application at the shipped assets (the data folder stays this world's).
  void UseShippedAssets() const { UseAssets(PLONQ_ASSETS_DIR); }
};

}  // namespace fwtest
