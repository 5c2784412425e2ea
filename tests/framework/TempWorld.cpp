#include "TempWorld.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/engine/Application.h"

namespace fwtest {
namespace fs = std::filesystem;

namespace {
void Configure(const fs::path& assets, const fs::path& data) {
  platform::Application::Configure(
      {"test.framework", "1.0", "FrameworkTest", data.string(), (data / "cache").string(), assets.string()});
}
}  // namespace

TempWorld::TempWorld() {
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("plonq-fw-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  assets_ = root_ / "assets";
  data_ = root_ / "data";
  fs::create_directories(assets_);
  fs::create_directories(data_);
  Configure(assets_, data_);
}

TempWorld::~TempWorld() {
  std::error_code ec;
  fs::remove_all(root_, ec);
  platform::Application::Configure({});
}

void TempWorld::WriteAsset(const std::string& relative, const std::string& text) const {
  const fs::path file = assets_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void TempWorld::WriteVantaSettings(const std::string& resManager,
                                   const std::string& otherManagersJson) const {
  WriteAsset("Vanta/Settings/VantaSettings.json",
             "{\"resManager\": \"" + resManager + "\", \"otherManagers\": " + otherManagersJson + "}");
}

void TempWorld::WriteCfgSettings() const {
  WriteAsset("Vanta/Settings/CfgSettings.json", "{\"cfgAssetsLoadPath\": \"Vanta/Cfgs\"}");
}

void TempWorld::WriteDataSettings(bool encrypted, const std::string& key) const {
  WriteAsset("Vanta/Settings/DataSettings.json",
             std::string("{\"dataRootPath\": \"GameSaveData\", \"isAesCrypted\": ") +
                 (encrypted ? "true" : "false") + ", \"aesCryptKey\": \"" + key + "\"}");
}

void TempWorld::UseShippedAssets() const { Configure(PLONQ_ASSETS_DIR, data_); }

}  // namespace fwtest
