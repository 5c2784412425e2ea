/*
 * Checks asynchronous asset loading by stepping a real engine over a temporary assets folder. The
 * fixture writes a few files, registers one template and gives the store a catalogue that maps
 * addresses to them. LoadAsync queues a request, and its callback runs in a later engine step with
 * a handle, or with null after a failure. The tests count frames, not seconds, and follow
 * handleCount, which rises with a successful load and falls with Release.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/resources/AssetStore.h"
#include "platform/resources/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace {
using platform::Asset;
using platform::AssetStore;
using platform::Engine;
using plonq::test::LogCapture;
using plonq::test::TestFolders;

constexpr double kFrame = 1.0 / 60;

class AssetStoreTest : public ::testing::Test {
 protected:
  // The catalogue mixes entries that load with three well-formed ones that cannot: Broken holds
  // cut-off JSON, Ghost names a template nobody registered, and Escape points outside the assets
  // folder.
  AssetStoreTest() {
    folders.Write("data/level.json", R"({"rows": 8})");
    folders.Write("data/broken.json", R"({"rows": )");
    folders.Write("text/credits.txt", "Made by us");
    folders.Write("atlas/ui.json", R"({"sprites": {"button": [0, 0, 64, 32]}})");
    engine.scene().RegisterTemplate("Coin", [](platform::Scene& s, platform::Transform* parent) {
      return s.CreateObject("Coin", parent);
    });
    store.SetCatalog(nlohmann::json::parse(R"({
      "Level": {"type": "json", "path": "data/level.json"},
      "Broken": {"type": "json", "path": "data/broken.json"},
      "Credits": {"type": "text", "path": "text/credits.txt"},
      "UiAtlas": {"type": "atlas", "path": "atlas/ui.json"},
      "CoinPrefab": {"type": "template", "template": "Coin"},
      "Ghost": {"type": "template", "template": "NotRegistered"},
      "Escape": {"type": "text", "path": "../outside.txt"}
    })"));
    // Requests are answered from the engine's step, so the store has to be one of its systems
    // before a test can wait for a load.
    engine.AddSystem(&store);
  }

  // Loads and steps until the callback ran (or `frames` frames passed).
  std::optional<AssetStore::Handle> LoadAndWait(const std::string& address, int frames = 5) {
    // The optional separates two outcomes: empty means the callback never ran, while a null handle
    // inside means it ran and the load failed. Callers therefore test both, as in "level &&
    // *level".
    std::optional<AssetStore::Handle> got;
    store.LoadAsync(address, [&](AssetStore::Handle h) { got = h; });
    for (int i = 0; i < frames && !got; ++i) engine.Step(kFrame);
    return got;
  }

  // Declared first, so the application already points at these folders when the engine and the
  // store are built, and they are removed only after both are gone.
  TestFolders folders;
  Engine engine;
  AssetStore store;
};

TEST_F(AssetStoreTest, ALoadCompletesOnALaterFrameAfterTheConfiguredDelay) {
  // No handle is released between rounds, so the second and third ask for an asset that is already
  // loaded and must still wait the full delay.
  for (int delay : {1, 2, 3}) {
    store.setFrameDelay(delay);
    int64_t requestedAt = engine.frames();
    int64_t completedAt = -1;
    store.LoadAsync("Level", [&](AssetStore::Handle h) {
      ASSERT_TRUE(h);
      completedAt = engine.frames();
    });
    EXPECT_EQ(completedAt, -1) << "never during the request";
    // Two steps more than needed, so a load that is up to two frames late shows its real frame
    // number in the failure and not -1.
    for (int i = 0; i < delay + 2; ++i) engine.Step(kFrame);
    EXPECT_EQ(completedAt, requestedAt + delay) << "delay " << delay;
  }
}

// A request made in Update comes after this frame's PollServices, so even a
// one-frame delay answers on the next frame, never the same one.
TEST_F(AssetStoreTest, ARequestFromUpdateIsAnsweredOnTheNextFrame) {
  struct Requester : platform::Behaviour {
    AssetStore* store = nullptr;
    int64_t requested = -1, answered = -1;
    void Update() override {
      // Ask once, in the first Update, so later frames do not overwrite the recorded numbers.
      if (requested >= 0) return;
      requested = platform::Time::frameCount();
      store->LoadAsync("Credits", [this](AssetStore::Handle) { answered = platform::Time::frameCount(); });
    }
  };
  auto* r = engine.scene().CreateObject("r")->AddComponent<Requester>();
  r->store = &store;
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  ASSERT_GE(r->requested, 1);
  // A request made in frame 1 is answered in frame 2.
  EXPECT_EQ(r->answered, r->requested + 1);
}

TEST_F(AssetStoreTest, AssetsCarryTheirContentByType) {
  auto level = LoadAndWait("Level");
  ASSERT_TRUE(level && *level);
  EXPECT_EQ((*level)->type, Asset::Type::Json);
  EXPECT_EQ((*level)->json["rows"], 8);
  EXPECT_EQ((*level)->address, "Level");

  auto credits = LoadAndWait("Credits");
  ASSERT_TRUE(credits && *credits);
  EXPECT_EQ((*credits)->text, "Made by us");

  auto atlas = LoadAndWait("UiAtlas");
  ASSERT_TRUE(atlas && *atlas);
  EXPECT_EQ((*atlas)->type, Asset::Type::Atlas);
  EXPECT_TRUE((*atlas)->json["sprites"].contains("button"));

  // A template asset has no file; it carries the name under which the scene can build the object.
  auto coin = LoadAndWait("CoinPrefab");
  ASSERT_TRUE(coin && *coin);
  EXPECT_EQ((*coin)->templateName, "Coin");
  // Each call builds a separate object from the one shared asset.
  platform::GameObject* a = (*coin)->Instantiate(engine.scene());
  platform::GameObject* b = (*coin)->Instantiate(engine.scene());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Coin");

  // Created only now, so the count covers this single call and none of the loads above.
  LogCapture log;
  EXPECT_EQ((*level)->Instantiate(engine.scene()), nullptr) << "a json asset is no template";
  EXPECT_EQ(log.Problems(), 1);
}

TEST_F(AssetStoreTest, FailedLoadsCallBackWithNullAndALog) {
  // In order: an address missing from the catalogue, a file that does not parse, an unregistered
  // template and a path that is refused.
  for (const char* address : {"NoSuchAddress", "Broken", "Ghost", "Escape"}) {
    LogCapture log;
    auto got = LoadAndWait(address);
    ASSERT_TRUE(got) << address << ": the callback must still run";
    EXPECT_EQ(*got, nullptr) << address;
    EXPECT_GE(log.Problems(), 1) << address;
    // A failed load leaves no handle counted, so the caller has nothing to release.
    EXPECT_EQ(store.handleCount(address), 0) << address;
  }
}

TEST_F(AssetStoreTest, ACancelledLoadNeverCallsBack) {
  int calls = 0;
  auto id = store.LoadAsync("Level", [&](AssetStore::Handle) { ++calls; });
  store.Cancel(id);
  store.Cancel(id);         // twice is harmless
  store.Cancel(987654321);  // so is an id never handed out
  for (int i = 0; i < 5; ++i) engine.Step(kFrame);
  EXPECT_EQ(calls, 0);
  // Cancelling also drops the request and takes no handle; otherwise the asset would stay counted
  // with nobody holding it.
  EXPECT_EQ(store.pendingCount(), 0u);
  EXPECT_EQ(store.handleCount("Level"), 0);
}

// Two loads due on the same frame: the first callback cancels the second.
TEST_F(AssetStoreTest, ACallbackCanCancelALoadDueInTheSameFrame) {
  int second = 0;
  AssetStore::LoadId secondId = 0;
  // secondId is captured by reference: it is still 0 here, and the next line sets it before any
  // callback can run.
  store.LoadAsync("Level", [&](AssetStore::Handle) { store.Cancel(secondId); });
  secondId = store.LoadAsync("Credits", [&](AssetStore::Handle) { ++second; });
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(store.handleCount("Credits"), 0);
}

TEST_F(AssetStoreTest, LoadsOfOneAddressShareTheAssetUntilEveryHandleIsReleased) {
  auto first = LoadAndWait("Level");
  auto second = LoadAndWait("Level");
  ASSERT_TRUE(first && *first && second && *second);
  // Equal handles mean one shared asset, not two copies with the same content.
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(store.handleCount("Level"), 2);
  store.Release(*first);
  EXPECT_EQ(store.handleCount("Level"), 1);
  store.Release(*second);
  EXPECT_EQ(store.handleCount("Level"), 0);

  // Released for good: a new load builds a new asset; old handles stay readable.
  auto third = LoadAndWait("Level");
  ASSERT_TRUE(third && *third);
  // first still keeps the old asset alive, so the new one cannot have reused its address and the
  // comparison means something.
  EXPECT_NE(*third, *first);
  EXPECT_EQ((*first)->json["rows"], 8);

  LogCapture log;
  // The two calls log one problem between them, and neither touches the count of third, although
  // the address is the same.
  store.Release(*first);  // no longer this store's
  store.Release(nullptr);
  EXPECT_EQ(log.Problems(), 1);
  EXPECT_EQ(store.handleCount("Level"), 1);
}

TEST_F(AssetStoreTest, MalformedCatalogueEntriesAreSkippedAndTheRestKept) {
  LogCapture log;
  // Bad entries do not make the call fail: it returns true and logs one problem for each of the
  // five.
  EXPECT_TRUE(store.SetCatalog(nlohmann::json::parse(R"({
    "Good": {"type": "text", "path": "text/credits.txt"},
    "NoType": {"path": "text/credits.txt"},
    "OddType": {"type": "movie", "path": "a.mp4"},
    "NoPath": {"type": "json"},
    "NoTemplate": {"type": "template", "path": "x"},
    "NotAnObject": 3
  })")));
  EXPECT_EQ(log.Problems(), 5);
  EXPECT_TRUE(store.HasAddress("Good"));
  EXPECT_FALSE(store.HasAddress("NoType"));
  // A catalogue that is not a JSON object is refused as a whole, before it replaces anything.
  EXPECT_FALSE(store.SetCatalog(nlohmann::json::array()));
  EXPECT_TRUE(store.HasAddress("Good")) << "a rejected catalogue keeps the old one";
}

TEST(AssetStoreCatalog, EveryAddressOfTheShippedCatalogueLoads) {
  // Uses the real assets folder, so this has to come before the store reads its catalogue.
  platform::Application::Configure({"id", "1", "p", "", "", PLONQ_ASSETS_DIR});
  Engine engine;
  AssetStore store;
  engine.AddSystem(&store);
  ASSERT_TRUE(store.LoadCatalog());
  // Read a second time as plain JSON, to get the list of addresses to ask for.
  auto catalog = platform::Resources::LoadJson("catalog");
  ASSERT_TRUE(catalog);
  int loaded = 0;
  for (const auto& [address, item] : catalog->items()) {
    if (item["type"] == "template") continue;  // registered by the game, not here
    // A copy for the lambda: the callbacks run in the steps after this loop, and a structured
    // binding cannot be captured before C++20.
    std::string name = address;
    store.LoadAsync(address, [&loaded, name](AssetStore::Handle h) {
      EXPECT_TRUE(h) << name;
      ++loaded;
    });
  }
  engine.Step(kFrame);
  engine.Step(kFrame);
  // Without this, a catalogue holding only templates would pass with nothing checked.
  EXPECT_GT(loaded, 0);
}

}  // namespace
