/*
 * Tests how Vanta starts from its settings file: each listed name is looked up, the managers are
 * built in list order with the resource manager last, and then they are started in the same order.
 * Small traced managers write "new" and "init" entries into a shared trace, so a test can compare
 * the whole sequence. Tests write their settings into the TempWorld before they call Initialize.
 * The fixture clears the trace before a test and shuts Vanta down after it, since both are shared
 * by all tests. The last tests start the framework's own managers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/ManagerRegistry.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/DialogCfg.h"
#include "framework/res/AAResManager.h"
#include "platform/engine/Engine.h"
#include "tests/support/LogCapture.h"

namespace fwboot {

// The static inside the function is built on first use and outlives each test, so entries pile up
// unless SetUp clears them.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// Managers that write what happens to them into the trace.
template <class Self>
class Traced : public Corlane::ManagerBase<Self> {
 public:
  // Simple leaves out the namespace: fwboot.First is traced as "init First".
  void Initialize() override { Trace().push_back("init " + Corlane::TypeName::Simple<Self>()); }

 protected:
  // As a base constructor it writes the entry for each derived manager, before that manager's own
  // constructor body runs.
  Traced() { Trace().push_back("new " + Corlane::TypeName::Simple<Self>()); }
};

// The constructor is private and ManagerConstructor is a friend, so start-up can build the class
// while other code cannot. The managers below follow the same pattern.
class First : public Traced<First> {
  First() = default;
  template <class>
  friend struct Corlane::ManagerConstructor;
};
class Second : public Traced<Second> {
  Second() = default;
  template <class>
  friend struct Corlane::ManagerConstructor;
};
class Last : public Traced<Last> {
  Last() = default;
  template <class>
  friend struct Corlane::ManagerConstructor;
};
class FailsToStart : public Traced<FailsToStart> {
 public:
  void Initialize() override {
    // The entry is written before the throw, so the trace shows that the start was tried and in
    // which place.
    Traced::Initialize();
    throw std::runtime_error("no start today");
  }

 private:
  FailsToStart() = default;
  template <class>
  friend struct Corlane::ManagerConstructor;
};
class FailsToBuild : public Corlane::ManagerBase<FailsToBuild> {
 public:
  void Initialize() override {}

 private:
  // The ManagerBase part is already built when this throws, which lets a test check that no
  // instance pointer stays behind.
  FailsToBuild() { throw std::logic_error("cannot build"); }
  template <class>
  friend struct Corlane::ManagerConstructor;
};
// A public constructor does not count: start-up only builds through hidden ones.
class OpenConstructor : public Corlane::ManagerBase<OpenConstructor> {
 public:
  OpenConstructor() = default;
  void Initialize() override {}
};
// Registered like the managers but without their base class, so its name is known and yet gives no
// manager.
struct NotAManager {};

// SetUp calls this for each test, so within one process Register has to accept the same type
// again.
void RegisterTestTypes() {
  using Corlane::ManagerRegistry;
  ManagerRegistry::Register<First>();
  ManagerRegistry::Register<Second>();
  ManagerRegistry::Register<Last>();
  ManagerRegistry::Register<FailsToStart>();
  ManagerRegistry::Register<FailsToBuild>();
  ManagerRegistry::Register<OpenConstructor>();
  ManagerRegistry::Register<NotAManager>();
}

class Bootstrap : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Trace().clear();
  }
  // Also runs when an ASSERT has ended the test early, and before the engine and the world are
  // destroyed.
  void TearDown() override { Corlane::Vanta::Shutdown(); }

  fwtest::TempWorld world;
  platform::Engine engine;
};

using Corlane::Vanta;
using Level = platform::Log::Level;

TEST_F(Bootstrap, ConstructsEveryManagerBeforeStartingAnyAndSurvivesAFailingStart) {
  // Last is named apart as the resource manager, and it comes after the three listed ones in both
  // phases.
  world.WriteVantaSettings("fwboot.Last", R"(["fwboot.First", "fwboot.FailsToStart", "fwboot.Second"])");
  plonq::test::LogCapture log;
  Vanta::Initialize();
  // All four "new" entries stand before the first "init", so each instance exists when the first
  // Initialize runs. The exception from FailsToStart stops neither Second nor Last.
  EXPECT_EQ(Trace(),
            (std::vector<std::string>{"new First", "new FailsToStart", "new Second", "new Last", "init First",
                                      "init FailsToStart", "init Second", "init Last"}));
  EXPECT_TRUE(Vanta::IsInitilized());
  ASSERT_EQ(log.Count(Level::Error, " Initialize error : "), 1);
  // rfind with position 0 can match only at the start of the text, so this is a "starts with"
  // check.
  EXPECT_EQ(log.Matching(" Initialize error : ")[0].rfind("fwboot.FailsToStart Initialize error : ", 0), 0u);
  EXPECT_EQ(log.Count("no start today"), 1);
  // The manager that failed to start stays registered.
  EXPECT_NE(FailsToStart::Instance(), nullptr);
  EXPECT_NE(Last::Instance(), nullptr);

  // Start-up runs once.
  Vanta::Initialize();
  // Four "new" and four "init" entries; a second start would have added more.
  EXPECT_EQ(Trace().size(), 8u);
}

TEST_F(Bootstrap, NamesThatMakeNoManager) {
  // Names are matched exactly: a leading space or a missing namespace finds no type, and the empty
  // name has a message of its own.
  world.WriteVantaSettings("Vanta.Res.ResManager",
                           R"([" fwboot.First", "First", "", "fwboot.NotAManager", "Corlane.Vanta",
                               "fwboot.OpenConstructor", "fwboot.FailsToBuild", "fwboot.Second"])");
  plonq::test::LogCapture log;
  Vanta::Initialize();
  const std::string head = "Add Manager ";
  // The message holds two spaces in a row, one that ends head and one from the name, which shows
  // that the name is not trimmed.
  EXPECT_EQ(log.Count(Level::Error, head + " fwboot.First Failed! Detaile : Manager type is null exception"),
            1);
  EXPECT_EQ(log.Count(Level::Error, head + "First Failed! Detaile : Manager type is null exception"), 1);
  EXPECT_EQ(log.Count(Level::Error, head + " Failed! Detaile : Empty typeName exception"), 1);
  EXPECT_EQ(log.Count(Level::Error, "Non-Public Constructor() not found! in fwboot.OpenConstructor"), 1);
  EXPECT_EQ(log.Count(Level::Error, head + "fwboot.FailsToBuild Failed! Detaile : "), 1);
  EXPECT_EQ(log.Count("cannot build"), 1);
  // The default resource manager name names no type.
  EXPECT_EQ(
      log.Count(Level::Error, head + "Vanta.Res.ResManager Failed! Detaile : Manager type is null exception"),
      1);
  // Known types that are not managers give nothing, silently.
  EXPECT_EQ(log.Count("NotAManager"), 0);
  EXPECT_EQ(log.Count("Corlane.Vanta"), 0);
  // Two unknown names, the empty one, the open constructor, the throwing constructor and the
  // resource manager make six.
  EXPECT_EQ(log.CountLevel(Level::Error), 6);

  EXPECT_EQ(First::Instance(), nullptr);
  EXPECT_EQ(FailsToBuild::Instance(), nullptr);  // never left pointing at a half-built object
  EXPECT_NE(Second::Instance(), nullptr);
  EXPECT_EQ(Vanta::ResMgr(), nullptr);
  // The failed entries before Second keep it neither from being built nor from being started.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"new Second", "init Second"}));
  // Every entry keeps its place in the list, as null when nothing was made.
  auto managers = Vanta::Managers();
  // Eight listed names and the resource manager make nine, and Second, the eighth name, has index
  // 7.
  ASSERT_EQ(managers.size(), 9u);
  EXPECT_EQ(managers[7], static_cast<Corlane::IManager*>(Second::Instance()));
  // Managers that could not be made do not hold the flag down; the missing settings file in a
  // later test does.
  EXPECT_TRUE(Vanta::IsInitilized());
}

TEST_F(Bootstrap, TheSameNameTwiceMakesTwoAndTheLastWins) {
  world.WriteVantaSettings("fwboot.Last", R"(["fwboot.First", "fwboot.First"])");
  Vanta::Initialize();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"new First", "new First", "new Last", "init First",
                                               "init First", "init Last"}));
  auto managers = Vanta::Managers();
  ASSERT_EQ(managers.size(), 3u);
  EXPECT_NE(managers[0], managers[1]);
  // Instance points to the second object, while the first one stays in the list and is started as
  // well.
  EXPECT_EQ(static_cast<Corlane::IManager*>(First::Instance()), managers[1]);
}

TEST_F(Bootstrap, MissingSettingsMakeNothingAndLeaveTheFlagDown) {
  plonq::test::LogCapture log;
  Vanta::Initialize();
  EXPECT_FALSE(Vanta::IsInitilized());
  EXPECT_TRUE(Vanta::Managers().empty());
  EXPECT_EQ(log.Count(Level::Error, "VantaSettings is missing; no manager was created"), 1);
  // Every service answers with a log and a neutral value.
  EXPECT_EQ(Vanta::CfgMgr(), nullptr);
  EXPECT_EQ(Vanta::GetCfg<Game::Cfg::DialogCfg>(), nullptr);
  EXPECT_EQ(Vanta::Delay(1.0f, [] {}), nullptr);
  EXPECT_EQ(Vanta::LoadSync("anything"), nullptr);
  // Turns true only if the callback runs with a null asset. No frame is stepped before the check,
  // so the callback has to run inside LoadAsync.
  bool called = false;
  auto load = Vanta::LoadAsync("anything", [&](Vanta::AssetPtr a) { called = a == nullptr; });
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(called);
  Vanta::Release(std::string("anything"));
  // One message each from GetCfg, Delay, LoadSync, LoadAsync and Release; the plain CfgMgr getter
  // just returns null.
  EXPECT_EQ(log.Count("was not created"), 5);
}

TEST_F(Bootstrap, SettingsAreCachedUntilUnloaded) {
  world.WriteVantaSettings("fwboot.Last", "[]");
  auto first = Vanta::Settings();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Vanta::Settings(), first);
  EXPECT_EQ(first->resManager, "fwboot.Last");
  // The written file has no such member, so this is the default value.
  EXPECT_FALSE(first->hotFix);
  // Destroy ends the caching, and the next call has to load a new object from the same file.
  first->Destroy();
  auto again = Vanta::Settings();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
}

TEST_F(Bootstrap, MalformedSettingsCountAsMissing) {
  // The JSON is well formed, but 5 is a number where a string is needed, and one wrong member
  // rejects the whole file.
  world.WriteAsset("Vanta/Settings/VantaSettings.json", R"({"resManager": 5})");
  plonq::test::LogCapture log;
  EXPECT_EQ(Vanta::Settings(), nullptr);
  EXPECT_EQ(log.Count(Level::Error, "member \"resManager\""), 1);
}

TEST_F(Bootstrap, ShippedSettingsStartTheGameManagersInOrder) {
  world.UseShippedAssets();
  plonq::test::LogCapture log;
  Vanta::Initialize();
  ASSERT_TRUE(Vanta::IsInitilized());
  EXPECT_NE(Vanta::CfgMgr(), nullptr);
  EXPECT_NE(Vanta::TimerMgr(), nullptr);
  ASSERT_NE(Vanta::ResMgr(), nullptr);
  // ResMgr gives a general pointer, so the cast is what proves which resource manager was made.
  EXPECT_NE(dynamic_cast<Corlane::Res::AAResManager*>(Vanta::ResMgr()), nullptr);
  EXPECT_NE(engine.scene().Find("Vanta.TimerManager"), nullptr);
  // The periphery that does not touch the game's own objects comes along; the page manager, whose
  // UIRoot would stand beside the screen hub's, is left for a game built on framework pages.
  EXPECT_NE(Vanta::EventMgr(), nullptr);
  EXPECT_NE(Vanta::NetResMgr(), nullptr);
  EXPECT_NE(Vanta::AudioMgr(), nullptr);
  EXPECT_NE(Vanta::SdkMgr(), nullptr);
  EXPECT_EQ(Vanta::PageMgr(), nullptr);
  // Matching keeps the order of the log, so this one comparison checks seven creations, then seven
  // starts, and that no other line carries the prefix.
  EXPECT_EQ(
      log.Matching("Vanta: "),
      (std::vector<std::string>{
          "Vanta: created Corlane.Cfg.CfgManager", "Vanta: created Corlane.Timers.TimerManager",
          "Vanta: created Corlane.Event.EventManager", "Vanta: created Corlane.Res.NetResManager",
          "Vanta: created Corlane.Audio.AudioManager", "Vanta: created Corlane.SdkBridge.SdkBridgeManager",
          "Vanta: created Corlane.Res.AAResManager", "Vanta: started Corlane.Cfg.CfgManager",
          "Vanta: started Corlane.Timers.TimerManager", "Vanta: started Corlane.Event.EventManager",
          "Vanta: started Corlane.Res.NetResManager", "Vanta: started Corlane.Audio.AudioManager",
          "Vanta: started Corlane.SdkBridge.SdkBridgeManager", "Vanta: started Corlane.Res.AAResManager"}));
  EXPECT_EQ(log.CountLevel(Level::Error), 0);
}

TEST_F(Bootstrap, EveryFrameworkManagerStartsByItsFullName) {
  world.WriteVantaSettings(
      "Corlane.Res.AAResManager",
      R"(["Corlane.Event.EventManager", "Corlane.Res.NetResManager", "Corlane.Audio.AudioManager",
                              "Corlane.Page.PageManager", "Corlane.SdkBridge.SdkBridgeManager"])");
  // An empty object is enough: the PageManager starts from it without logging an error.
  world.WriteAsset("Vanta/Settings/PageSettings.json", "{}");
  plonq::test::LogCapture log;
  Vanta::Initialize();
  EXPECT_NE(Vanta::EventMgr(), nullptr);
  EXPECT_NE(Vanta::NetResMgr(), nullptr);
  EXPECT_NE(Vanta::AudioMgr(), nullptr);
  EXPECT_NE(Vanta::PageMgr(), nullptr);
  EXPECT_NE(Vanta::SdkMgr(), nullptr);
  EXPECT_NE(Vanta::UICamera(), nullptr);
  EXPECT_NE(engine.scene().Find("UIRoot"), nullptr);
  EXPECT_NE(engine.scene().Find("Vanta.AudioManager"), nullptr);
  EXPECT_EQ(log.CountLevel(Level::Error), 0);
  // TearDown shuts down once more after this, so Shutdown has to accept a second call.
  Vanta::Shutdown();
  // Without them the facade says so and gives neutral answers.
  EXPECT_EQ(Vanta::GetCountryCode(), "");
  EXPECT_EQ(Vanta::FindPage("x"), nullptr);
  // These two calls return nothing to check, so the test relies on the log and on getting past
  // them.
  Vanta::PublishEvent("nobody");
  Vanta::PlaySound("nothing");
  EXPECT_TRUE(log.Contains("the SdkBridgeManager was not created"));
  EXPECT_TRUE(log.Contains("the EventManager was not created"));
}

}  // namespace fwboot
