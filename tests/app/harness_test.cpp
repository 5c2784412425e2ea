#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "tests/support/Harness.h"

using plonq::test::Harness;

namespace {

class FocusProbe : public platform::Behaviour {
 public:
  std::vector<std::string> seen;
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST(HarnessTest, RunsTheComposedSceneOnAFreshDataFolderAndRestartsOnIt) {
  std::string dir;
  {
    Harness h;
    dir = h.dataDir();
    EXPECT_EQ(platform::Application::persistentDataPath(), dir);
    ASSERT_NE(platform::Camera::main(), nullptr);
    h.RunFor(1.0);
    EXPECT_NEAR(platform::Time::time(), 1.0, 1e-6);
    std::ofstream(std::filesystem::path(dir) / "marker") << "kept";
    double before = platform::Time::Now();
    h.AdvanceRealTime(600);
    h.Restart();
    EXPECT_GE(platform::Time::Now(), before + 600) << "the wall clock carries over a restart";
    EXPECT_EQ(h.ReadDataFile("marker").value_or(""), "kept");
  }
  EXPECT_FALSE(std::filesystem::exists(dir)) << "the temporary folder is removed";
}

TEST(HarnessTest, ForwardsFocusPauseAndQuit) {
  plonq::test::HarnessOptions opts;
  opts.composeScene = false;
  Harness h(opts);
  auto* probe = h.scene().CreateObject("probe")->AddComponent<FocusProbe>();
  h.Step();
  h.SetFocus(false);
  h.SetPaused(true);
  h.SetPaused(true);  // no repeat
  h.SetPaused(false);
  h.SetFocus(true);
  h.session().Shutdown();
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

}  // namespace
