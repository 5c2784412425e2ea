/*
 * Checks how sprites get from an atlas onto an image: the request, the wait, the sharing of one
 * load among several images, and what happens when a load fails or an image dies first. The first
 * fixture puts a hand-driven loader behind AtlasCache, so a test decides when a load ends by
 * calling Finish. The second runs the same calls through Vanta and an asset store reading files
 * from a temporary folder. The last tests cover the text and colour helpers of PlonqTools, which
 * need no atlas.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Vanta.h"
#include "helpers/assets/AtlasCache.h"
#include "helpers/assets/PlonqTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/resources/AssetStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Vec2;
using Plonq::AtlasCache;
using Plonq::PlonqTools;

// A loader that holds every request until the test lets it finish.
class FakeLoader {
 public:
  FakeLoader() {
    // The stored function captures this object, so the destructor has to take it out of AtlasCache
    // again. A request is counted and its callback kept; nothing is answered before Finish.
    AtlasCache::SetLoader([this](const std::string& address, AtlasCache::Ready done) {
      ++requests[address];
      pending.push_back({address, std::move(done)});
    });
  }
  ~FakeLoader() { AtlasCache::SetLoader(nullptr); }

  // Finishes every pending load: known addresses get their atlas, others fail.
  void Finish() {
    // The list is moved out before the callbacks run, because a callback may ask for another atlas
    // and so append to pending. Such a request then waits for the next Finish and does not disturb
    // this loop.
    auto now = std::move(pending);
    pending.clear();
    for (auto& [address, done] : now) {
      auto it = atlases.find(address);
      // A null asset is how a failed load is reported.
      done(it == atlases.end() ? nullptr : it->second);
    }
  }
  // Can also be called after a failed Finish, which lets a second try for the same address
  // succeed.
  void Add(const std::string& address, nlohmann::json json) {
    auto asset = std::make_shared<platform::Asset>();
    asset->address = address;
    asset->type = platform::Asset::Type::Atlas;
    asset->json = std::move(json);
    atlases[address] = asset;
  }

  std::map<std::string, int> requests;
  std::vector<std::pair<std::string, AtlasCache::Ready>> pending;
  std::map<std::string, std::shared_ptr<const platform::Asset>> atlases;
};

class AtlasSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One sprite is an object with a look and a size, the other just a look, so both forms of
    // entry are covered. The JSON library turns lists of pairs that start with a string into
    // objects, and {64, 48} into an array.
    loader.Add(
        "Fruits/Atlas",
        {{"sprites", {{"3_1", {{"look", "icon_coin"}, {"size", {64, 48}}}}, {"moneybar", "icon_money"}}}});
    auto* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    image = MakeImage(canvas->transform());
  }

  platform::Image* MakeImage(platform::Transform& parent) {
    auto* go = engine.scene().CreateObject("icon", &parent);
    auto* rt = go->AddComponent<platform::RectTransform>();
    // The anchors start stretched from 0 to 1 and the sprite starts as "old", so a test can tell
    // whether a load moved the anchors, replaced the sprite or left them alone.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    auto* img = go->AddComponent<platform::Image>();
    img->setSprite("old");
    return img;
  }

  // Declared before the engine and therefore destroyed after it, so the loader stays installed
  // while the engine goes down.
  FakeLoader loader;
  platform::Engine engine;
  platform::Image* image = nullptr;
  plonq::test::LogCapture log;
};

TEST_F(AtlasSpriteTest, SpriteArrivesWithItsSizeAfterTheLoad) {
  PlonqTools::LoadSprite(image, "Fruits/Atlas", "3_1");
  EXPECT_EQ(image->sprite(), "old");  // returns before the atlas is there
  loader.Finish();
  EXPECT_EQ(image->sprite(), "icon_coin");
  auto* rt = image->rectTransform();
  EXPECT_EQ(rt->sizeDelta(), (Vec2{64, 48}));
  // MakeImage had set them apart, so equal anchors show that LoadSprite pulled them together along
  // with setting the size.
  EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
}

TEST_F(AtlasSpriteTest, LoadSprite1KeepsTheSizeAndASizelessSpriteTakesItsLooksSize) {
  auto* rt = image->rectTransform();
  const Vec2 before = rt->sizeDelta();
  PlonqTools::LoadSprite1(image, "Fruits/Atlas", "3_1");
  loader.Finish();
  EXPECT_EQ(image->sprite(), "icon_coin");
  EXPECT_EQ(rt->sizeDelta(), before);

  // This entry has no size of its own, so the size has to come from the look. The test asks for a
  // positive width and does not fix the number. The address was added in SetUp; operator[] would
  // insert a null pointer for an unknown one.
  auto sprite = AtlasCache::FindSprite(*loader.atlases["Fruits/Atlas"], "moneybar");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->look, "icon_money");
  EXPECT_GT(sprite->size.x, 0);
}

TEST_F(AtlasSpriteTest, AnAtlasIsLoadedOnceAndReused) {
  auto* second = MakeImage(image->transform());
  PlonqTools::LoadSprite(image, "Fruits/Atlas", "3_1");
  // The second request joins the load already running, so one Finish serves both images and the
  // request count stays at 1.
  PlonqTools::LoadSprite(second, "Fruits/Atlas", "moneybar");  // while the first load runs
  loader.Finish();
  EXPECT_EQ(image->sprite(), "icon_coin");
  EXPECT_EQ(second->sprite(), "icon_money");

  // Once loaded, a call is served at once.
  PlonqTools::LoadSprite(second, "Fruits/Atlas", "3_1");
  EXPECT_EQ(second->sprite(), "icon_coin");
  EXPECT_EQ(loader.requests["Fruits/Atlas"], 1);
  // Shows that the last call found the atlas in the cache and started no load.
  EXPECT_TRUE(loader.pending.empty());
}

TEST_F(AtlasSpriteTest, AMissingNameLeavesNoSprite) {
  PlonqTools::LoadSprite(image, "Fruits/Atlas", "99_1");
  loader.Finish();
  // The atlas arrived but has no such name, so the old sprite is cleared. This differs from a
  // failed load, which leaves "old" in place.
  EXPECT_EQ(image->sprite(), "");
}

TEST_F(AtlasSpriteTest, AnImageDestroyedBeforeTheAtlasGetsNothingAndNothingIsLogged) {
  // Made beside the first image and not below it, since destroying an object takes its children
  // along.
  auto* other = MakeImage(*image->transform().parent());
  PlonqTools::LoadSprite(image, "Fruits/Atlas", "3_1");
  PlonqTools::LoadSprite(other, "Fruits/Atlas", "3_1");
  // Both images wait for the same load. The dead one comes first in line and must neither stop the
  // other nor cause a message.
  engine.scene().DestroyImmediate(&image->gameObject());
  loader.Finish();
  EXPECT_EQ(other->sprite(), "icon_coin");
  EXPECT_EQ(log.Joined(), "");
}

TEST_F(AtlasSpriteTest, AFailedLoadChangesNothingAndIsTriedAgain) {
  PlonqTools::LoadSprite(image, "UItixian/Atlas", "1");
  // The loader does not know this address yet, so the load fails. The failure is not remembered:
  // the next call asks again, which makes the count 2.
  loader.Finish();
  EXPECT_EQ(image->sprite(), "old");
  loader.Add("UItixian/Atlas", {{"sprites", {{"1", "icon_ball"}}}});
  PlonqTools::LoadSprite(image, "UItixian/Atlas", "1");
  loader.Finish();
  EXPECT_EQ(image->sprite(), "icon_ball");
  EXPECT_EQ(loader.requests["UItixian/Atlas"], 2);
}

TEST_F(AtlasSpriteTest, EachEngineHasItsOwnCache) {
  PlonqTools::LoadSprite(image, "Fruits/Atlas", "3_1");
  loader.Finish();
  {
    // The first engine is still alive and has this atlas loaded. A second request is made all the
    // same, so loaded atlases are not shared between engines.
    platform::Engine another;
    auto* img = another.scene().CreateObject("icon")->AddComponent<platform::Image>();
    PlonqTools::LoadSprite(img, "Fruits/Atlas", "3_1");
    loader.Finish();
    EXPECT_EQ(img->sprite(), "icon_coin");
  }
  EXPECT_EQ(loader.requests["Fruits/Atlas"], 2);
}

// The whole road: the framework's asset loader over the engine's asset store.
class AtlasThroughFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("Vanta/Settings/VantaSettings.json",
          R"({"resManager": "Corlane.Res.AAResManager", "otherManagers": []})");
    Write("atlas/fruits.json", R"({"sprites": {"3_1": {"look": "icon_coin", "size": [64, 48]}}})");
    // The application info is shared by the whole process, so it is saved here and put back in
    // TearDown for the tests that follow.
    saved_ = {platform::Application::identifier(),         platform::Application::version(),
              platform::Application::productName(),        platform::Application::persistentDataPath(),
              platform::Application::temporaryCachePath(), platform::Application::assetsPath()};
    platform::Application::Configure({"test.helpers", "1.0", "HelpersTest", (root_ / "data").string(),
                                      (root_ / "cache").string(), root_.string()});
    // The engine owns the store from here on; the member is a plain pointer for looking at handle
    // counts.
    store = static_cast<platform::AssetStore*>(engine.AdoptSystem(std::make_unique<platform::AssetStore>()));
    // Maps the address used by the tests to the file written above; its path is relative to the
    // assets folder configured as root_.
    store->SetCatalog({{"Fruits/Atlas", {{"type", "atlas"}, {"path", "atlas/fruits.json"}}}});
    Corlane::Vanta::Initialize();
    ASSERT_NE(Corlane::Vanta::ResMgr(), nullptr);
  }
  void TearDown() override {
    Corlane::Vanta::Shutdown();
    platform::Application::Configure(saved_);
  }
  void Write(const std::string& relative, const std::string& text) { dir_.Write(relative, text); }

  // Must stay above root_, which is initialized from it, because members are built in the order
  // they are declared.
  plonq::test::TempDir dir_{"helpers-atlas"};
  const std::filesystem::path root_ = dir_.path();
  platform::Application::Info saved_;
  platform::Engine engine;
  platform::AssetStore* store = nullptr;
};

TEST_F(AtlasThroughFrameworkTest, LoadsOnceAndSkipsADestroyedImage) {
  auto* canvas = engine.scene().CreateObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  auto* kept = engine.scene().CreateObject("kept", &canvas->transform())->AddComponent<platform::Image>();
  auto* gone = engine.scene().CreateObject("gone", &canvas->transform())->AddComponent<platform::Image>();
  PlonqTools::LoadSprite(kept, "Fruits/Atlas", "3_1");
  PlonqTools::LoadSprite(gone, "Fruits/Atlas", "3_1");
  engine.scene().DestroyImmediate(&gone->gameObject());
  // A few frames for the load to complete. One handle afterwards means that the two calls shared
  // it, even though one of the images is gone.
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(kept->sprite(), "icon_coin");
  EXPECT_EQ(kept->rectTransform()->sizeDelta(), (Vec2{64, 48}));
  EXPECT_EQ(store->handleCount("Fruits/Atlas"), 1);

  auto* later = engine.scene().CreateObject("later", &canvas->transform())->AddComponent<platform::Image>();
  PlonqTools::LoadSprite(later, "Fruits/Atlas", "3_1");
  // No frame is stepped since the call, so the sprite came straight from the cache.
  EXPECT_EQ(later->sprite(), "icon_coin");
  EXPECT_EQ(store->handleCount("Fruits/Atlas"), 1);
}

TEST(PlonqToolsTextTest, ConvertTimeShowStr) {
  struct Case {
    int64_t ticks;
    const char* text;
  };
  // 600,000,000 ticks make a minute, so a tick is 100 ns. Units are cut off and not rounded:
  // 35,999,999,999 is one tick short of an hour and reads 59 minutes. 900,000,000,000 is 25 hours,
  // shown as 1 day, 1 hour and 0 minutes. Negative values read as under a minute.
  for (Case c : {Case{599'999'999, "小于1分钟"}, Case{-5, "小于1分钟"}, Case{600'000'000, "1分钟"},
                 Case{35'999'999'999, "59分钟"}, Case{36'600'000'000, "1小时1分钟"},
                 Case{900'000'000'000, "1天1小时0分钟"},
                 Case{864'000'000'000 * 3 + 36'000'000'000 * 23, "3天23小时0分钟"}})
    EXPECT_EQ(PlonqTools::ConvertTimeShowStr(c.ticks), c.text) << c.ticks;
}

TEST(PlonqToolsTextTest, ThousandsComma) {
  platform::Engine engine;
  auto* text = engine.scene().CreateObject("t")->AddComponent<platform::Text>();
  struct Case {
    const char* in;
    const char* plain;
  };
  // The cases pin a single comma before the last three digits for texts of 5 to 7 characters, so
  // 1234567 becomes 1234,567. Texts of 4 or 8 characters pass unchanged. With a colour the same
  // text is wrapped in a tag, even when it is empty.
  for (Case c : {Case{"1234", "1234"}, Case{"12345", "12,345"}, Case{"123456", "123,456"},
                 Case{"1234567", "1234,567"}, Case{"12345678", "12345678"}, Case{"", ""}}) {
    PlonqTools::TextString(text, c.in);
    EXPECT_EQ(text->text(), c.plain);
    PlonqTools::TextString(text, c.in, "FFD700");
    EXPECT_EQ(text->text(), std::string("<color=#FFD700>") + c.plain + "</color>");
  }
}

TEST(PlonqToolsTextTest, SetColorFromHtmlCodes) {
  platform::Engine engine;
  auto* image = engine.scene().CreateObject("i")->AddComponent<platform::Image>();
  struct Case {
    const char* code;
    platform::Color expected;
  };
  // Short codes double their digits: 0F08 means 00FF0088, and hex 88 is 136, hence an alpha of
  // 136/255. Codes without alpha digits are opaque.
  for (Case c : {Case{"FF0000", {1, 0, 0, 1}}, Case{"f00", {1, 0, 0, 1}},
                 Case{"00FF0080", {0, 1, 0, 128 / 255.0f}}, Case{"0F08", {0, 1, 0, 136 / 255.0f}}}) {
    PlonqTools::SetColor(image, c.code);
    EXPECT_EQ(image->color(), c.expected) << c.code;
  }
  PlonqTools::SetColor(image, "12345");
  PlonqTools::SetColor(image, "GG0000");
  // Five digits and a non-hex letter are both refused, so the image keeps the colour of the last
  // case in the loop; reordering the cases changes this expectation.
  EXPECT_EQ(image->color(), (platform::Color{0, 1, 0, 136 / 255.0f}));
}

}  // namespace
