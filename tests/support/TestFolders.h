#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Application.h"
#include "tests/support/TempDir.h"

namespace plonq::test {

// Who the application says it is while a test runs.
struct AppIdentity {
  std::string identifier = "com.plonq.test";
  std::string version = "1.2.3";
  std::string productName = "plonq";
};

// A fresh assets folder and data folder (and cache folder beside them), made the application's for
// the test's lifetime under the given identity and removed afterwards; the identity stays, with no
// folders.
class TestFolders {
 public:
  explicit TestFolders(AppIdentity identity = {}, std::string_view tag = "svc")
      : dir_(tag), identity_(std::move(identity)) {
    std::filesystem::create_directories(assets());
    std::filesystem::create_directories(data());
    UseAssets(assets());
  }
  ~TestFolders() {
    platform::Application::Configure(
        {identity_.identifier, identity_.version, identity_.productName, "", "", ""});
  }
  TestFolders(const TestFolders&) = delete;
  TestFolders& operator=(const TestFolders&) = delete;

  std::filesystem::path root() const { return dir_.path(); }
  std::filesystem::path assets() const { return dir_ / "assets"; }
  std::filesystem::path data() const { return dir_ / "data"; }

  // Points the application at another assets folder; the data folder stays this one's.
  void UseAssets(const std::filesystem::path& assetsFolder) const {
    platform::Application::Configure({identity_.identifier, identity_.version, identity_.productName,
                                      data().string(), (root() / "cache").string(), assetsFolder.string()});
  }

  // Writes a file under the assets folder (or anywhere, given an absolute path).
  void Write(const std::filesystem::path& relative, const std::string& text) const {
    dir_.Write(relative.is_absolute() ? relative : std::filesystem::path("assets") / relative, text);
  }
  // Copies a file of the game's real assets folder into this one.
  void CopyRealAsset(const std::string& relative) const {
    auto to = assets() / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(PLONQ_ASSETS_DIR) / relative, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::optional<std::string> ReadData(const std::string& relative) const {
    return dir_.Read(std::filesystem::path("data") / relative);
  }
  std::vector<std::string> DataLines(const std::string& relative) const {
    std::vector<std::string> out;
    std::ifstream in(data() / relative);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

 private:
  TempDir dir_;
  AppIdentity identity_;
};

}  // namespace plonq::test
