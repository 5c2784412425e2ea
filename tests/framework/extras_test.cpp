/*
 * Exercises the helpers around the framework's core: dates, number text, files, saved data, typed
 * loads, scenes, labels, language fonts and workbook names. The plain tests call static functions
 * directly. The others use the Extras fixture, whose SetUp writes settings and adopts an asset
 * store but leaves start-up to the test. A test can therefore put its assets and catalogue in
 * place first, then call Start, then step frames until its pending work has ended. TearDown shuts
 * the framework down and clears the font state shared between tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/cfg/EEUtility.h"
#include "framework/cfg/LanguageFont.h"
#include "framework/core/SceneEvents.h"
#include "framework/core/Vanta.h"
#include "framework/game_cfg/DialogCfgEntry.h"
#include "framework/game_cfg/FriteCfgEntry.h"
#include "framework/res/AAResManager.h"
#include "framework/utils/FileUtil.h"
#include "framework/utils/NumberUtil.h"
#include "framework/utils/TimeUtil.h"
#include "platform/engine/Engine.h"
#include "platform/resources/AssetStore.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/LogCapture.h"

namespace fwextras {
namespace fs = std::filesystem;
using namespace std::chrono;
using Corlane::NumberUtil;
using Corlane::TimeUtil;
using Corlane::Vanta;
using plonq::test::LogCapture;

// Midnight UTC of a calendar day. sys_days counts whole days, so two results differ by an exact
// multiple of 24 hours.
TimeUtil::DateTime Day(int y, unsigned m, unsigned d) { return sys_days{year{y} / month{m} / day{d}}; }

// The later date comes first in both calls; the other order gives zero.
TEST(TimeUtil, MonthsAndSpansIgnoreDaysAndNeverGoNegative) {
  // Only 40 days lie between these dates, but the calendar months are 5 and 3, so the answer is 2.
  EXPECT_EQ(TimeUtil::MonthsPast(Day(2021, 5, 10), Day(2021, 3, 31)), 2);
  // Across a year end the year counts as twelve months: 12 * (2021 - 2020) + (2 - 11) = 3.
  EXPECT_EQ(TimeUtil::MonthsPast(Day(2021, 2, 1), Day(2020, 11, 30)), 3);
  EXPECT_EQ(TimeUtil::MonthsPast(Day(2021, 2, 1), Day(2021, 1, 31)), 1);
  // The plain difference would be -12 here; it is held at 0.
  EXPECT_EQ(TimeUtil::MonthsPast(Day(2020, 1, 1), Day(2021, 1, 1)), 0);
  EXPECT_EQ(TimeUtil::TimePast(Day(2021, 1, 1), Day(2021, 1, 2)), system_clock::duration::zero());
  EXPECT_EQ(TimeUtil::TimePast(Day(2021, 1, 2), Day(2021, 1, 1)), hours(24));
}

TEST(TimeUtil, UnixStampsTruncateTowardZeroAndClamp) {
  EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(86400), Day(1970, 1, 2));
  EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(Day(2021, 6, 1)), 1622505600);
  // 1.999 s is cut to 1. Before the epoch, -1.999 s becomes -1, where rounding down would give -2.
  EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(TimeUtil::Epoch + milliseconds(1999)), 1);
  EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(TimeUtil::Epoch - milliseconds(1999)), -1);
  // The year 2100 starts at 4102444800 s, which does not fit a signed 32-bit stamp, so the result
  // stays at the largest such value.
  EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(Day(2100, 1, 1)), 2147483647);
}

TEST(NumberUtil, GroupsDigitsAndShowsDecimalsOnlyWhenAsked) {
  struct Case {
    float number;
    bool showFloat;
    std::string text;
  };
  // A fraction brings out two decimals even when showFloat is false; a whole number shows them
  // only when it is true. 0.125 is exact in a float, so "0.13" fixes that a tie rounds away from
  // zero, where rounding to even would give 0.12.
  const std::vector<Case> cases = {{1234.5f, false, "1,234.50"},
                                   {1234, true, "1,234.00"},
                                   {1234, false, "1,234"},
                                   {0, false, "0"},
                                   {999, false, "999"},
                                   {1000000, false, "1,000,000"},
                                   {-1234.5f, false, "-1,234.50"},
                                   {0.125f, false, "0.13"}};
  // The streamed number tells which row failed, since every row shares this one line.
  for (const auto& c : cases)
    EXPECT_EQ(NumberUtil::GetNumberWithDot(c.number, c.showFloat), c.text) << c.number;
}

class Extras : public ::testing::Test {
 protected:
  // The settings files must exist before Start initialises the framework. The engine takes
  // ownership of the store, so the pointer kept here is a plain view of it.
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[\"Corlane.Cfg.CfgManager\"]");
    world.WriteCfgSettings();
    world.WriteDataSettings(false);
    store = static_cast<platform::AssetStore*>(engine.AdoptSystem(std::make_unique<platform::AssetStore>()));
  }
  // Kept apart from SetUp so that a test can still add assets or a catalogue beforehand. A failed
  // ASSERT_NE leaves just this function, not the calling test.
  void Start() {
    Vanta::Initialize();
    res = dynamic_cast<Corlane::Res::AAResManager*>(Vanta::ResMgr());
    ASSERT_NE(res, nullptr);
  }
  // Also runs after a test that did not call Start, so Shutdown has to cope with a framework that
  // was not initialised. The fonts' shared state is static and would otherwise carry over into the
  // next test.
  void TearDown() override {
    Vanta::Shutdown();
    Corlane::Cfg::LanguageFont::ResetShared();
  }
  // One step is a sixtieth of a second of engine time; nothing here waits for real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }

  // Members are destroyed in reverse order, so the engine goes before the world whose files its
  // systems read.
  fwtest::TempWorld world;
  platform::Engine engine;
  platform::AssetStore* store = nullptr;
  Corlane::Res::AAResManager* res = nullptr;
};

// Needs neither Start nor frames: these file calls do their work before they return.
TEST_F(Extras, FileUtilMakesClearsAndWrites) {
  const std::string root = (world.root() / "files").string();
  ASSERT_TRUE(Corlane::FileUtil::CreateDirectory(root + "/a/b"));
  // A folder that is already there counts as success.
  EXPECT_TRUE(Corlane::FileUtil::CreateDirectory(root + "/a/b"));
  ASSERT_TRUE(Corlane::FileUtil::WriteFile(root + "/one.txt", "long content"));
  // The second text is shorter on purpose. Without truncation the file would read "shortcontent",
  // because "short" covers just the first five characters of "long content".
  ASSERT_TRUE(Corlane::FileUtil::WriteFile(root + "/one.txt", "short"));
  std::ifstream in(root + "/one.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "short");
  Corlane::FileUtil::WriteFile(root + "/a/b/deep.txt", "x");
  // Clearing removes nested folders and files but keeps the folder itself, as the next two checks
  // show.
  EXPECT_TRUE(Corlane::FileUtil::ClearDirectory(root));
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_TRUE(fs::is_empty(root));
  LogCapture log(LogCapture::Level::Error);
  // WriteFile does not create the parent folder. It returns false and logs an error that contains
  // the path.
  EXPECT_FALSE(Corlane::FileUtil::WriteFile(root + "/missing/x.txt", "x"));
  EXPECT_TRUE(log.Contains("missing/x.txt"));
}

// The smallest saved record. The default "fresh" differs from each value the test stores, so a
// load that found nothing would show.
class Note : public Corlane::Data::DataBase {
 public:
  std::string text = "fresh";
  // One mapping serves both directions: saving reads the member through it and loading fills it.
  void Fields(Corlane::JsonFields& f) override { f("text", text); }
};

// Each save is started, then checked before and after a frame, which separates the moment of the
// call from the moment of the write.
TEST_F(Extras, SaveAsyncWritesOnALaterFrameAndNeedsTheFolder) {
  Start();
  Note note;
  note.text = "saved later";
  // Starts as true, so a later false can only have come from the awaited save.
  bool ok = true;
  // The lambda has no captures and takes pointers instead. Parameters are copied into the
  // coroutine frame, while captures would live in the lambda object, which is gone once this
  // statement ends.
  platform::Tasks::Run(nullptr, [](Note* n, bool* out) -> platform::Task<void> {
    *out = co_await n->SaveAsync();
  }(&note, &ok));
  EXPECT_TRUE(ok);  // not yet finished
  LogCapture log(LogCapture::Level::Error);
  Frames(1);
  EXPECT_FALSE(ok);  // the folder does not exist: SaveAsync does not make it
  EXPECT_TRUE(log.Contains("does not exist"));

  // With the folder in place the same call succeeds.
  fs::create_directories(note.DirectoryPath());
  platform::Tasks::Run(nullptr, [](Note* n, bool* out) -> platform::Task<void> {
    *out = co_await n->SaveAsync();
  }(&note, &ok));
  // The save is still pending at this point. The value read back is the older one, so the content
  // is fixed when SaveAsync is called and not when the file is written.
  note.text = "changed after the call";
  Frames(1);
  EXPECT_TRUE(ok);
  auto back = Vanta::LoadData<Note>();
  EXPECT_EQ(back->text, "saved later");
}

// Addresses leave out the file extension, so the kind asked for decides whether a load gives
// anything.
TEST_F(Extras, TypedBuiltInLoadsKeepOnlyTheirKind) {
  world.WriteAsset("Kinds/data.json", "{\"n\": 1}");
  world.WriteAsset("Kinds/notes.txt", "plain");
  Start();
  EXPECT_NE(Vanta::LoadSync<Corlane::Res::JsonAsset>("Kinds/data"), nullptr);
  EXPECT_EQ(Vanta::LoadSync<Corlane::Res::JsonAsset>("Kinds/notes"), nullptr);
  EXPECT_NE(Vanta::LoadSync<Corlane::Res::TextAsset>("Kinds/notes"), nullptr);
  EXPECT_EQ(Vanta::LoadAllSync<Corlane::Res::JsonAsset>("Kinds").size(), 1u);
  // The JSON file also loads as text, which makes two; asking for JSON leaves out the plain text
  // file.
  EXPECT_EQ(Vanta::LoadAllSync<Corlane::Res::TextAsset>("Kinds").size(), 2u);
  EXPECT_TRUE(Vanta::LoadAllSync<Corlane::Res::TemplateAsset>("Kinds").empty());
}

TEST_F(Extras, ScenesLoadByAddressAndReplaceOrAddToEarlierOnes) {
  auto& scene = engine.scene();
  // The builder runs later, during a scene load, so it copies the name pointer; a reference to the
  // loop variable would be dead by then.
  for (const char* name : {"LevelA", "LevelB"})
    scene.RegisterTemplate(name, [name](platform::Scene& s, platform::Transform* parent) {
      return s.CreateObject(std::string(name) + "Root", parent);
    });
  // Two scenes and one JSON entry. The JSON one is there to be asked for as a scene further down.
  store->SetCatalog({{"Scenes/A", {{"type", "template"}, {"template", "LevelA"}}},
                     {"Scenes/B", {{"type", "template"}, {"template", "LevelB"}}},
                     {"Data/x", {{"type", "json"}, {"path", "Vanta/Settings/CfgSettings.json"}}}});
  Start();
  int loaded = 0, unloaded = 0;
  const int a = Corlane::SceneEvents::OnLoaded([&](platform::Scene&) { ++loaded; });
  const int b = Corlane::SceneEvents::OnUnloaded([&](platform::Scene&) { ++unloaded; });

  // The last argument holds back activation: the load finishes with its root inactive and no
  // loaded event.
  auto first = Vanta::LoadSceneAsync("Scenes/A", Corlane::Res::LoadSceneMode::Single, false);
  EXPECT_EQ(res->FindNode("Scenes/A")->handleCount(), 1u);  // recorded like an asset
  Frames(2);
  ASSERT_TRUE(first->IsDone());
  ASSERT_NE(first->Result(), nullptr);
  platform::GameObject* rootA = first->Result()->root.get();
  ASSERT_NE(rootA, nullptr);
  EXPECT_FALSE(rootA->activeSelf());
  EXPECT_EQ(loaded, 0);
  // Activation switches the root on and raises the event inside this call, with no frame in
  // between.
  first->Result()->ActivateAsync();
  EXPECT_TRUE(rootA->activeSelf());
  EXPECT_EQ(loaded, 1);

  // An additive load is activated by default, so loaded rises, and it raises no unload event.
  auto added = Vanta::LoadSceneAsync("Scenes/B", Corlane::Res::LoadSceneMode::Additive);
  Frames(2);
  EXPECT_EQ(unloaded, 1);  // only the Single load of A so far
  EXPECT_EQ(loaded, 2);
  // The default mode is Single. It removes A's root although B was added in between, and raises
  // one unloaded event, not one for each earlier scene.
  auto replaced = Vanta::LoadSceneAsync("Scenes/B");
  Frames(2);
  EXPECT_EQ(unloaded, 2);
  EXPECT_EQ(scene.Find("LevelARoot"), nullptr);
  EXPECT_NE(replaced->Result()->root.get(), nullptr);

  // An address of another kind ends the load with a null result instead of leaving it pending.
  auto notAScene = Vanta::LoadSceneAsync("Data/x");
  Frames(2);
  EXPECT_TRUE(notAScene->IsDone());
  EXPECT_EQ(notAScene->Result(), nullptr);
  // The listeners hold references to the local counters and the event list is static, so they must
  // go before this function returns.
  Corlane::SceneEvents::Remove(a);
  Corlane::SceneEvents::Remove(b);
}

// "cards" marks two entries and "rare" one of them; "Other" has no label and must not turn up.
TEST_F(Extras, LabelsListAddressesAndInstantiationRecordsNothing) {
  world.WriteAsset("catalog.json",
                   R"({"Cards/One": {"type": "template", "template": "Card", "labels": ["cards"]},
    "Cards/Two": {"type": "template", "template": "Card", "labels": ["cards", "rare"]},
    "Other": {"type": "json", "path": "Vanta/Settings/CfgSettings.json"}})");
  engine.scene().RegisterTemplate("Card", [](platform::Scene& s, platform::Transform* parent) {
    return s.CreateObject("CardCopy", parent);
  });
  store->LoadCatalog("catalog.json");
  Start();
  // The list is ready without a frame, since labels are answered from the loaded catalogue.
  auto cards = res->AALoadLocationsAsync("cards");
  ASSERT_TRUE(cards->IsDone());
  EXPECT_EQ(cards->Result(), (std::vector<std::string>{"Cards/One", "Cards/Two"}));
  EXPECT_EQ(res->AALoadLocationsAsync("rare")->Result(), (std::vector<std::string>{"Cards/Two"}));
  EXPECT_TRUE(res->AALoadLocationsAsync("none")->Result().empty());

  platform::GameObject* holder = engine.scene().CreateObject("holder");
  auto made = res->AAInstantiateAsync("Cards/One", &holder->transform());
  Frames(2);
  ASSERT_TRUE(made->IsDone());
  ASSERT_NE(made->Result().get(), nullptr);
  EXPECT_EQ(made->Result()->transform().parent(), &holder->transform());
  // Unlike the scene load above, which records a node, an instance leaves neither a node in the
  // manager nor a handle in the store.
  EXPECT_EQ(res->FindNode("Cards/One"), nullptr);
  EXPECT_EQ(store->handleCount("Cards/One"), 0);
}

// Folders are named after languages. In a material name the part after " - " is its key, so "Main
// SDF - Outline" has the key "Outline" and "Main SDF Plain" has none.
TEST_F(Extras, LanguageFontsFollowTheLanguageAndPickMaterialsByKey) {
  world.WriteAsset("Vanta/Fonts/English/Main SDF.json", R"({"kind": "font"})");
  world.WriteAsset("Vanta/Fonts/English/Main SDF - Outline.json", R"({"kind": "material"})");
  world.WriteAsset("Vanta/Fonts/English/Main SDF Plain.json", R"({"kind": "material"})");
  world.WriteAsset("Vanta/Fonts/Tagalog/Tag SDF.json", R"({"kind": "font"})");
  Start();
  auto* go = engine.scene().CreateObject("label");
  auto* text = go->AddComponent<platform::Text>();
  // Switched off so that the material name and weight are set before the component becomes active.
  go->SetActive(false);
  auto* outlined = go->AddComponent<Corlane::Cfg::LanguageFont>();
  outlined->sharedMaterialName = "Main SDF - Outline";
  outlined->fontWeight = 700;
  auto* other = engine.scene().CreateObject("label2")->AddComponent<Corlane::Cfg::LanguageFont>();
  other->sharedMaterialName = "Main SDF - Glow";  // no such key: the material without one
  go->SetActive(true);
  ASSERT_NE(outlined->currentFont(), nullptr);
  EXPECT_EQ(outlined->currentFont()->address, "Vanta/Fonts/English/Main SDF");
  EXPECT_EQ(outlined->fontMaterialKey(), "Outline");
  EXPECT_EQ(outlined->currentMaterial()->address, "Vanta/Fonts/English/Main SDF - Outline");
  EXPECT_EQ(other->currentMaterial()->address, "Vanta/Fonts/English/Main SDF Plain");
  // The weight of 700 reaches the text component on the same object as bold.
  EXPECT_TRUE(text->bold);

  LogCapture log(LogCapture::Level::Error);
  // Setting the language switches live components at once; no frame is stepped.
  Vanta::Language()->SetValue(Corlane::Cfg::SystemLanguage::Tagalog);
  EXPECT_EQ(outlined->currentFont()->address, "Vanta/Fonts/Tagalog/Tag SDF");
  Vanta::Language()->SetValue(Corlane::Cfg::SystemLanguage::Afrikaans);  // no folder: the font stays
  EXPECT_EQ(outlined->currentFont()->address, "Vanta/Fonts/Tagalog/Tag SDF");
  EXPECT_FALSE(log.Contains("No Such Language Font"));
  // The language change above stayed quiet, but a direct lookup after the reset has no font to
  // give and logs the error.
  Corlane::Cfg::LanguageFont::ResetShared();
  EXPECT_EQ(Corlane::Cfg::LanguageFont::GetLanguageFont(Corlane::Cfg::SystemLanguage::Afrikaans), nullptr);
  EXPECT_TRUE(log.Contains("No Such Language Font"));
}

// The extension check ignores case. Excel puts "~$" before the name of the lock file it keeps
// beside an open workbook, so such names are refused despite their extension.
TEST(EEUtility, WorkbooksAndKeyProperties) {
  using Corlane::Cfg::EEUtility;
  EXPECT_TRUE(EEUtility::IsExcelFileSupported("tables/Dialog.xlsx"));
  EXPECT_TRUE(EEUtility::IsExcelFileSupported("tables/Dialog.XLSM"));
  EXPECT_TRUE(EEUtility::IsExcelFileSupported("old.xls"));
  EXPECT_FALSE(EEUtility::IsExcelFileSupported("tables/~$Dialog.xlsx"));
  EXPECT_FALSE(EEUtility::IsExcelFileSupported(""));
  EXPECT_FALSE(EEUtility::IsExcelFileSupported("Dialog.csv"));
  // An entry type may have no key property, as the next line shows; callers must handle the empty
  // optional.
  EXPECT_EQ(EEUtility::GetRowDataKeyProperty<Game::Cfg::DialogCfgEntry>(), "mLevel");
  EXPECT_EQ(EEUtility::GetRowDataKeyProperty<Game::Cfg::FriteCfgEntry>(), std::nullopt);
  EXPECT_EQ(EEUtility::GetFieldComment(typeid(Game::Cfg::DialogCfgEntry), "_mLevel"), std::nullopt);
  // Comments come from registration: a field without one gives an empty optional, not an empty
  // string.
  EEUtility::RegisterFieldComment(typeid(Game::Cfg::FriteCfgEntry), "note", "a designer's note");
  EXPECT_EQ(EEUtility::GetFieldComment(typeid(Game::Cfg::FriteCfgEntry), "note"), "a designer's note");
}

}  // namespace fwextras
