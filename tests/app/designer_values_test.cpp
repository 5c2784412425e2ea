#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "board/ObstacleManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusingLoopback.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using plonq::test::LogCapture;
using plonq::test::RefusingLoopback;
using plonq::test::TempDir;

json ReadJson(const fs::path& p) { return json::parse(std::ifstream(p)); }
void WriteJson(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(2); }

// A board row of 2147483647 columns took 9 GB and a hole with 1e8 tip slots 11 GB before the start
// was over. Designer values out of range are logged and take their defaults; the game starts.
TEST(DesignerValues, HugeValuesAreLoggedAndReplacedAndTheGameStarts) {
  TempDir assets{"assets"}, data{"data"};
  fs::copy(PLONQ_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
  json board = ReadJson(assets / "scene/board.json");
  board["cells"]["areas"][0]["rows"][0]["columns"] = 2147483647;
  board["cells"]["areas"][1]["rows"][0]["columns"] = -5;
  board["cells"]["obstacleConfig"][1]["hp"] = 2147483647;
  board["cells"]["obstacleConfig"][2]["type"] = 1000000000000LL;
  board["physics"]["velocityIterations"] = 1e10;
  board["camera"]["orthographicSize"] = 1e300;
  WriteJson(assets / "scene/board.json", board);
  json holes = ReadJson(assets / "scene/holes.json");
  holes["hole"]["tipSlots"] = 1e8;
  WriteJson(assets / "scene/holes.json", holes);

  LogCapture log(LogCapture::Level::Warning);
  {
    RefusingLoopback refusing;  // never the shipped host: tests stay on loopback
    plonq::SessionOptions options;
    options.rewardServer = refusing.Root();
    options.assetsDir = assets.path().string();
    options.dataDir = data.path().string();
    options.seed = 1;
    plonq::GameSession session(options);
    std::string error;
    ASSERT_TRUE(session.Start(&error)) << error;
    for (int i = 0; i < 120; ++i) session.Frame(1.0 / 60);
    ASSERT_NE(Plonq::ObstacleManager::ins, nullptr);
    EXPECT_EQ(Plonq::ObstacleManager::GetObstacleConfigByType(Plonq::ObstacleType::coin).hp, 0)
        << "the default";
    session.Shutdown();
  }
  const std::pair<const char*, int> logged[] = {
      {"\"columns\" is 2147483647", 1},      {"\"columns\" is -5", 1},
      {"\"hp\" is 2147483647", 1},           {"\"velocityIterations\" is 10000000000", 1},
      {"\"orthographicSize\" is 1e+300", 1}, {"\"tipSlots\" is 100000000", 3},  // one for each hole
      {"cell type 1000000000000", 1}};
  for (const auto& [key, times] : logged) EXPECT_EQ(log.Count(key), times) << key;
}

}  // namespace

namespace {

// Without it the reward server's cipher would be keyed with nothing and every reward request fail
// unexplained; the start names what is missing instead.
TEST(DesignerValues, AMissingApplicationIdentifierIsAClearStartUpError) {
  TempDir assets{"assets"}, data{"data"};
  fs::copy(PLONQ_ASSETS_DIR, assets.path(), fs::copy_options::recursive);
  json app = ReadJson(assets / "settings/app.json");
  app.erase("identifier");
  WriteJson(assets / "settings/app.json", app);
  RefusingLoopback refusing;
  plonq::SessionOptions options;
  options.rewardServer = refusing.Root();
  options.assetsDir = assets.path().string();
  options.dataDir = data.path().string();
  plonq::GameSession session(options);
  std::string error;
  EXPECT_FALSE(session.Start(&error));
  EXPECT_EQ(session.failure(), plonq::StartFailure::Setup);
  EXPECT_NE(error.find("configuration error"), std::string::npos) << error;
  EXPECT_NE(error.find("names no application \"identifier\""), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite")) << "stopped before any saved state was touched";
}

}  // namespace
