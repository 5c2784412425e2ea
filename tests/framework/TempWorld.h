#pragma once
#include <filesystem>
#include <string>

namespace fwtest {

// A fresh assets folder and data folder under the system's temporary folder, set as the
// application's paths while it lives; both are removed at the end.
class TempWorld {
 public:
  TempWorld();
  ~TempWorld();
  TempWorld(const TempWorld&) = delete;
  TempWorld& operator=(const TempWorld&) = delete;

  const std::filesystem::path& assets() const { return assets_; }
  const std::filesystem::path& data() const { return data_; }

  // Writes a file inside the assets folder, making its folders.
  void WriteAsset(const std::string& relative, const std::string& text) const;
  // The framework's settings files, as a test needs them.
  void WriteVantaSettings(const std::string& resManager, const std::string& otherManagersJson) const;
  void WriteCfgSettings() const;
  void WriteDataSettings(bool encrypted, const std::string& key = "test-key-16bytes") const;
  // Points the application at the shipped assets (the data folder stays this world's).
  void UseShippedAssets() const;

 private:
  std::filesystem::path root_, assets_, data_;
};

}  // namespace fwtest
