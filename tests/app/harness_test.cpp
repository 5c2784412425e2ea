/*
 * Checks the test harness: its temporary data folder, its clock, a restart, and the application
 * events it passes to behaviours. The first two tests use the default options, while the event
 * tests turn composeScene off and add one behaviour of their own, stepped once before an event is
 * sent. One such behaviour records callbacks; the other writes preferences inside them, so the
 * stored file can be examined afterwards.
 */
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "shell/LoadingUI.h"
#include "shell/UIManager.h"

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
    // Copied out because the folder's removal is checked after the harness has gone out of scope.
    dir = h.dataDir();
    EXPECT_EQ(platform::Application::persistentDataPath(), dir);
    ASSERT_NE(platform::Camera::main(), nullptr);
    h.RunFor(1.0);
    EXPECT_NEAR(platform::Time::time(), 1.0, 1e-6);
    std::ofstream(std::filesystem::path(dir) / "marker") << "kept";
    // Read after the one-second run, so the 600 seconds must come from AdvanceRealTime and survive
    // Restart.
    double before = platform::Time::Now();
    h.AdvanceRealTime(600);
    h.Restart();
    EXPECT_GE(platform::Time::Now(), before + 600) << "the wall clock carries over a restart";
    EXPECT_EQ(h.ReadDataFile("marker").value_or(""), "kept");
  }
  EXPECT_FALSE(std::filesystem::exists(dir)) << "the temporary folder is removed";
}

TEST(HarnessTest, TheLoadingScreenShowsTheBuildsVersion) {
  Harness h;
  h.Step(2);
  EXPECT_EQ(platform::Application::version(), PLONQ_VERSION);
  Plonq::LoadingUI* loading = Plonq::UIManager::ins ? Plonq::UIManager::ins->loadingUI.get() : nullptr;
  ASSERT_NE(loading, nullptr);
  ASSERT_TRUE(loading->txt_v);
  EXPECT_EQ(loading->txt_v->text(), std::string("V") + PLONQ_VERSION);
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

// What the game writes, even from its own pause, focus-loss or quit handlers, is synced into the
// database file then: the file alone holds it, as it would after a power cut took the unsynced log.
class LastWords : public platform::Behaviour {
 public:
  void OnApplicationFocus(bool f) override { Write(f ? nullptr : "blur"); }
  void OnApplicationPause(bool p) override { Write(p ? "pause" : nullptr); }
  void OnApplicationQuit() override { Write("quit"); }

 private:
  // A null key marks a change that is not under test, such as regained focus, and writes nothing.
  // No save is requested here, so reaching the file depends on what follows the callback.
  static void Write(const char* key) {
    if (auto* prefs = platform::Context::Get<platform::PrefsStore>(); prefs && key) prefs->SetInt(key, 1);
  }
};

TEST(HarnessTest, PauseFocusLossAndQuitSyncThePreferences) {
  // Each event gets its own harness, so a sync caused by one cannot hide a missing sync for
  // another.
  for (const char* event : {"blur", "pause", "quit"}) {
    SCOPED_TRACE(event);
    plonq::test::HarnessOptions opts;
    opts.composeScene = false;
    Harness h(opts);
    h.scene().CreateObject("writer")->AddComponent<LastWords>();
    h.Step();
    const std::string e = event;
    if (e == "blur") h.SetFocus(false);
    if (e == "pause") h.SetPaused(true);
    if (e == "quit") h.session().Shutdown();
    const std::filesystem::path dir(h.dataDir());
    // Only the main database file is copied. SQLite's write-ahead log stays behind, so a value
    // held only there would be missing from the copy.
    std::filesystem::copy_file(dir / "prefs.sqlite", dir / "copy.sqlite");
    auto copy = platform::PrefsStore::Open(dir / "copy.sqlite");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetInt(event), 1);
  }
}

}  // namespace
