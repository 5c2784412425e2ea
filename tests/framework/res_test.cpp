/*
 * Loads and releases assets through the static Vanta calls and checks the outcome in three places:
 * the tree of load handles in the resource manager, the handle counts of the platform store, and
 * the serials reported as handles are freed. A typical test starts loads, steps the engine so that
 * they finish, then releases by address or by folder. These tests share a fixture that builds a
 * temporary world and a catalog before the framework starts. A separate test reads built-in files
 * and checks what a read-once scope keeps of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "framework/res/AAResManager.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/LogCapture.h"

namespace fwres {
using Corlane::Vanta;
using Corlane::Res::AAResManager;
using plonq::test::LogCapture;
using Level = platform::Log::Level;

class AssetLoading : public ::testing::Test {
 protected:
  // The settings, the assets, the store and its catalog are all in place before Initialize, so the
  // manager starts in a complete world.
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[]");
    for (const char* name : {"a", "b", "c"})
      world.WriteAsset(std::string("data/") + name + ".json", "{\"n\": 1}");
    // The engine takes ownership of the store; this raw pointer is only borrowed and must not be
    // used once the engine is gone.
    store = static_cast<platform::AssetStore*>(engine.AdoptSystem(std::make_unique<platform::AssetStore>()));
    nlohmann::json catalog = nlohmann::json::object();
    // Six addresses share one file, so the tests tell assets apart by address and not by content.
    // "Support" alone is not an entry, only the two addresses below it.
    for (const char* address :
         {"Support/SettingsUI", "Support/MoreUI", "Common/flyMoney", "Solo", "a//b", "Deep/x/y"})
      catalog[address] = {{"type", "json"}, {"path", "data/a.json"}};
    catalog["Other"] = {{"type", "json"}, {"path", "data/b.json"}};
    store->SetCatalog(catalog);
    Vanta::Initialize();
    // The cast yields null if the settings led to another manager class, and the assert then stops
    // SetUp before the hook is set through it.
    res = dynamic_cast<AAResManager*>(Vanta::ResMgr());
    ASSERT_NE(res, nullptr);
    // Records serials in the order handles are freed, which is what the ordering tests compare.
    // Serials count up from 1 in each test.
    res->onHandleReleased = [this](const AAResManager::LoadHandle& h) { freed.push_back(h.serial); };
  }
  void TearDown() override { Vanta::Shutdown(); }
  void Frames(int n = 2) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // Gives 0 both for a missing node and for a node with an empty queue; tests that must tell the
  // two apart call FindNode themselves.
  size_t QueuedAt(const std::string& path) const {
    const auto* node = res->FindNode(path);
    return node ? node->handleCount() : 0;
  }

  // Declared before the engine, so it is built first and destroyed last, and the files outlast the
  // engine.
  fwtest::TempWorld world;
  platform::Engine engine;
  platform::AssetStore* store = nullptr;
  AAResManager* res = nullptr;
  std::vector<uint64_t> freed;
};

TEST_F(AssetLoading, TwoLoadsOfOneAddressAreFreedOldestFirst) {
  Vanta::LoadAsync("Support/SettingsUI");  // serial 1
  Vanta::LoadAsync("Support/SettingsUI");  // serial 2
  Frames();
  EXPECT_EQ(store->handleCount("Support/SettingsUI"), 2);
  EXPECT_EQ(QueuedAt("Support/SettingsUI"), 2u);

  // One release frees one handle, not every handle of the address: serial 1 goes, the count drops
  // from 2 to 1, and the node stays because serial 2 is still queued on it.
  Vanta::Release(std::string("Support/SettingsUI"));
  EXPECT_EQ(freed, (std::vector<uint64_t>{1}));
  EXPECT_EQ(store->handleCount("Support/SettingsUI"), 1);
  ASSERT_NE(res->FindNode("Support/SettingsUI"), nullptr);

  Vanta::Release(std::string("Support/SettingsUI"));
  EXPECT_EQ(freed, (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(store->handleCount("Support/SettingsUI"), 0);
  // The emptied node goes; its root stays.
  EXPECT_EQ(res->FindNode("Support/SettingsUI"), nullptr);
  ASSERT_NE(res->FindNode("Support"), nullptr);

  Vanta::Release(std::string("Support/SettingsUI"));  // nothing left to free
  EXPECT_EQ(freed.size(), 2u);
}

TEST_F(AssetLoading, AFolderReleaseFreesItsOwnHandleFirstThenEverythingBelow) {
  Vanta::LoadAsync("Support/SettingsUI");  // 1
  Vanta::LoadAsync("Support/MoreUI");      // 2
  Vanta::LoadAsync("Support/SettingsUI");  // 3
  Vanta::LoadAsync("Support");             // 4: held by the folder node itself
  Frames();
  Vanta::Release(std::string("Support"));
  EXPECT_EQ(freed, (std::vector<uint64_t>{4}));
  EXPECT_EQ(QueuedAt("Support/SettingsUI"), 2u);
  // No handle of its own now: the whole folder goes, each node's queue oldest first, nodes in the
  // order they were made.
  Vanta::Release(std::string("Support"));
  // The SettingsUI node was made first and holds 1 and 3, MoreUI holds 2, so the folder gives 1,
  // 3, 2 and not plain serial order.
  EXPECT_EQ(freed, (std::vector<uint64_t>{4, 1, 3, 2}));
  ASSERT_NE(res->FindNode("Support"), nullptr);
  EXPECT_EQ(res->FindNode("Support")->childCount(), 0u);
  EXPECT_EQ(store->handleCount("Support/SettingsUI"), 0);
  EXPECT_EQ(store->handleCount("Support/MoreUI"), 0);
}

TEST_F(AssetLoading, AddressShapes) {
  Vanta::LoadAsync("Solo");             // 1: at its root
  Vanta::LoadAsync("a//b");             // 2: through an empty segment
  Vanta::LoadAsync("Common/flyMoney");  // 3
  Frames();
  EXPECT_EQ(QueuedAt("Solo"), 1u);
  // "a//b" is split into "a", an empty key and "b", so the path "a/" names the middle node.
  ASSERT_NE(res->FindNode("a/"), nullptr);
  EXPECT_EQ(res->FindNode("a/")->key, "");
  EXPECT_EQ(QueuedAt("a//b"), 1u);

  // A release that finds no node does not fall back to the nearest parent: flyMoney keeps its
  // handle although it lies on the way to Icon.
  Vanta::Release(std::string("Common/flyMoney/Icon"));  // below a leaf: nothing
  Vanta::Release(std::string("Common/other"));
  EXPECT_TRUE(freed.empty());
  Vanta::Release(std::string("a//b"));
  Vanta::Release(std::string("Solo"));
  EXPECT_EQ(freed, (std::vector<uint64_t>{2, 1}));
  EXPECT_EQ(store->handleCount("Solo"), 0);
}

TEST_F(AssetLoading, UnrecordedAddressesAndReleasesThatFreeNothing) {
  const size_t roots = res->rootCount();
  // Neither address has a first segment to serve as a root, so these loads leave the tree as it
  // was.
  Vanta::LoadAsync("/Solo");
  Vanta::LoadAsync("");
  Frames();
  EXPECT_EQ(res->rootCount(), roots);
  Vanta::Release(std::string("/Solo"));
  Vanta::Release(std::string(""));
  Vanta::Release(std::string("Never/Loaded"));
  EXPECT_TRUE(freed.empty());
  // Of the three releases only "Never/Loaded" has a non-empty first segment, hence one new root
  // and not three.
  EXPECT_EQ(res->rootCount(), roots + 1);  // a release makes an (empty) root for a new first segment
}

TEST_F(AssetLoading, OnlyTextAddressesCanBeReleased) {
  Vanta::LoadAsync("Solo");
  Frames();
  LogCapture log;
  Vanta::Release(42);
  Vanta::Release(std::any());
  Vanta::Release(store);
  EXPECT_EQ(log.Count(Level::Error, "Error param is not string! 此模块只支持根据路径卸载资源"), 3);
  EXPECT_TRUE(freed.empty());
  Vanta::Release("Solo");  // a literal is text too
  EXPECT_EQ(freed.size(), 1u);
}

TEST_F(AssetLoading, AReleaseWhileLoadingCancelsTheLoad) {
  int calls = 0;
  // Starts out non-null, so the null check below proves that the callback really handed over null.
  Vanta::AssetPtr delivered = std::make_shared<platform::Asset>();
  auto result = Vanta::LoadAsync("Common/flyMoney", [&](Vanta::AssetPtr a) {
    ++calls;
    delivered = a;
  });
  EXPECT_FALSE(result->IsDone());
  // The cancel takes effect inside this call: the callback runs with null and the result is done
  // before any frame is stepped.
  Vanta::Release(std::string("Common/flyMoney"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(delivered, nullptr);
  EXPECT_TRUE(result->IsDone());
  EXPECT_EQ(result->Result(), nullptr);
  Frames(4);
  EXPECT_EQ(calls, 1);  // nothing is handed out after the release
  EXPECT_EQ(store->handleCount("Common/flyMoney"), 0);
  EXPECT_EQ(store->pendingCount(), 0u);
}

TEST_F(AssetLoading, TheResultCompletesBeforeTheCallback) {
  std::vector<std::string> order;
  auto result = Vanta::LoadAsync("Other", [&](Vanta::AssetPtr a) {
    order.push_back("callback");
    EXPECT_NE(a, nullptr);
  });
  // Added after the callback was passed in, yet it runs first, so the order does not depend on who
  // registered earlier. The load is still pending here, as no frame has run.
  result->Then([&](const Vanta::AssetPtr& a) {
    order.push_back("awaiter");
    EXPECT_EQ(a->json["n"], 1);
  });
  Frames();
  EXPECT_EQ(order, (std::vector<std::string>{"awaiter", "callback"}));
}

TEST_F(AssetLoading, ALoadCanBeAwaitedInATask) {
  Vanta::AssetPtr got;
  // The target is passed as a parameter because parameters are copied into the coroutine's frame,
  // while captures would stay behind in the lambda object.
  auto task = [](Vanta::AssetPtr* out) -> platform::Task<void> {
    auto load = Vanta::LoadAsync("Other");
    *out = co_await Corlane::Res::AsyncResult<Vanta::AssetPtr>::Await(load);
  };
  platform::Tasks::Run(nullptr, task(&got));
  Frames(3);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->address, "Other");
}

TEST_F(AssetLoading, LoadAllKeepsTheOrderAndMarksFailures) {
  LogCapture log;
  std::vector<Vanta::AssetList> calls;
  auto all = Vanta::LoadAllAsync({"Other", "Missing/Address", "Solo"},
                                 [&](const Vanta::AssetList& list) { calls.push_back(list); });
  Frames();
  ASSERT_TRUE(all->IsDone());
  ASSERT_EQ(all->Result().size(), 3u);
  EXPECT_EQ(all->Result()[0]->address, "Other");
  // A failed address keeps its slot as null, so index i of the result still belongs to index i of
  // the request.
  EXPECT_EQ(all->Result()[1], nullptr);
  EXPECT_EQ(all->Result()[2]->address, "Solo");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].size(), 3u);
  // Each address is recorded on its own, the failed one too.
  EXPECT_EQ(QueuedAt("Missing/Address"), 1u);
  // A failed load holds a handle like a good one and is released the same way; it accounts for one
  // of the two serials freed here.
  Vanta::Release(std::string("Missing/Address"));
  Vanta::Release(std::string("Other"));
  EXPECT_EQ(freed.size(), 2u);
  EXPECT_EQ(store->handleCount("Other"), 0);
}

TEST_F(AssetLoading, BuiltInResourcesLoadAtOnceAndAreNotRecorded) {
  // Built-in resources are found by path without the extension, not through the catalog: "data/a"
  // reads data/a.json.
  auto a = Vanta::LoadSync("data/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, platform::Asset::Type::Json);
  EXPECT_EQ(a->json["n"], 1);
  LogCapture log;
  EXPECT_EQ(Vanta::LoadSync("data/none"), nullptr);
  EXPECT_TRUE(log.lines().empty());  // a missing resource is an answer, not an error
  auto all = Vanta::LoadAllSync("data");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1]->address, "data/b");
  EXPECT_TRUE(Vanta::LoadAllSync("nowhere").empty());
  // Nothing entered the tree, so built-in loads have no handle to release.
  EXPECT_EQ(res->rootCount(), 0u);
}

// Within a read-once scope a path is read and parsed once; what the scope keeps must not hide a file
// that was missing or broken when first asked for, and must end with the scope.
TEST(ReadOnce, KeepsOnlyGoodFilesAndOnlyWhileItLives) {
  using Corlane::Res::BuiltinAssets;
  fwtest::TempWorld world;
  world.WriteAsset("data/a.json", "{\"n\": 1}");
  world.WriteAsset("data/broken.json", "{\"n\": ");
  {
    BuiltinAssets::ReadOnce once;
    const auto first = BuiltinAssets::Load("data/a");
    ASSERT_NE(first, nullptr);
    world.WriteAsset("data/a.json", "{\"n\": 2}");
    EXPECT_EQ(BuiltinAssets::Load("data/a"), first) << "the same asset, not read again";
    // The scope goes by the path as it was asked for. "data/a.json" was not asked for before, so
    // the file is read again and gives the new 2, while "data/a" still gives the kept asset.
    EXPECT_EQ(BuiltinAssets::Load("data/a.json")->json["n"], 2) << "another path is another read";

    // The miss is not remembered: once the file exists, the same path loads within the same scope.
    EXPECT_EQ(BuiltinAssets::Load("data/late"), nullptr);
    world.WriteAsset("data/late.json", "{\"n\": 3}");
    ASSERT_NE(BuiltinAssets::Load("data/late"), nullptr);
    EXPECT_EQ(BuiltinAssets::Load("data/late")->json["n"], 3);

    LogCapture log;
    EXPECT_EQ(BuiltinAssets::Load("data/broken"), nullptr);
    // A parse failure is not kept either, so the repaired file is read on the next request.
    world.WriteAsset("data/broken.json", "{\"n\": 4}");
    ASSERT_NE(BuiltinAssets::Load("data/broken"), nullptr);
    EXPECT_EQ(BuiltinAssets::Load("data/broken")->json["n"], 4);
    {
      BuiltinAssets::ReadOnce inner;  // shares the outer scope's files and leaves them to it
      EXPECT_EQ(BuiltinAssets::Load("data/a"), first);
    }
    // The end of the inner scope must not drop what the outer one holds.
    EXPECT_EQ(BuiltinAssets::Load("data/a"), first);
  }
  const auto after = BuiltinAssets::Load("data/a");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->json["n"], 2);
  // The first asset is still held in "after", so its memory cannot be reused and differing
  // pointers prove two separate reads.
  EXPECT_NE(BuiltinAssets::Load("data/a"), after) << "outside a scope every load reads the file";
}

}  // namespace fwres
