#include "platform/pool/Pools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/pool/IPoolable.h"
#include "tests/support/LogCapture.h"

namespace {
using platform::Engine;
using platform::GameObject;
using platform::Pools;
using platform::Scene;
using platform::Transform;
using platform::Vec3;
using plonq::test::LogCapture;

constexpr double kFrame = 1.0 / 60;

// Records its lifecycle and pool calls into a shared journal.
struct Coin : platform::Behaviour, platform::IPoolable {
  std::vector<std::string>* journal = nullptr;
  void Note(const char* what) {
    if (journal) journal->push_back(what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnSpawned() override { Note("OnSpawned"); }
  void OnDespawned() override { Note("OnDespawned"); }
};
struct Sparkle : platform::Component, platform::IPoolable {
  int spawned = 0, despawned = 0;
  void OnSpawned() override { ++spawned; }
  void OnDespawned() override { ++despawned; }
};

class PoolsTest : public ::testing::Test {
 protected:
  PoolsTest() : pools(engine.scene()) {
    engine.scene().RegisterTemplate("Coin", [this](Scene& s, Transform* parent) {
      GameObject* go = s.CreateObject("Coin", parent);
      go->AddComponent<Coin>()->journal = &journal;
      s.CreateObject("Sparkle", &go->transform())->AddComponent<Sparkle>();
      ++built;
      return go;
    });
  }
  // Declared first: the engine's teardown still calls into the journal.
  std::vector<std::string> journal;
  int built = 0;
  Engine engine;
  Pools pools;
};

TEST_F(PoolsTest, ADespawnedCopyIsReusedBeforeANewOneIsBuilt) {
  ASSERT_TRUE(pools.Create("coins", "Coin"));
  GameObject* a = pools.Spawn("coins", Vec3{1, 2, 0});
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(pools.spawnedCount("coins"), 1);
  EXPECT_EQ(pools.availableCount("coins"), 0);
  pools.Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pools.spawnedCount("coins"), 0);
  EXPECT_EQ(pools.availableCount("coins"), 1);

  GameObject* b = pools.Spawn("coins", Vec3{5, 6, 0});
  EXPECT_EQ(b, a);
  EXPECT_EQ(built, 1);
  GameObject* c = pools.Spawn("coins");
  EXPECT_NE(c, a);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(pools.spawnedCount("coins"), 2);
  EXPECT_EQ(pools.PoolOf(c), "coins");
}

TEST_F(PoolsTest, SpawnPlacesTheCopyUnderItsParentAtTheWorldPosition) {
  pools.Create("coins", "Coin");
  GameObject* board = engine.scene().CreateObject("Board");
  board->transform().setPosition({10, 0, 0});
  GameObject* coin = pools.Spawn("coins", &board->transform(), Vec3{12, 3, 0});
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->transform().parent(), &board->transform());
  EXPECT_EQ(coin->transform().position(), (Vec3{12, 3, 0}));
  EXPECT_EQ(coin->transform().localPosition(), (Vec3{2, 3, 0}));
  pools.Despawn(coin);
  EXPECT_NE(coin->transform().parent(), &board->transform()) << "parked with its pool, not the board";
}

TEST_F(PoolsTest, PreloadedCopiesWakeOnlyWhenFirstSpawned) {
  ASSERT_TRUE(pools.Create("coins", "Coin", 3));
  EXPECT_EQ(pools.availableCount("coins"), 3);
  EXPECT_EQ(built, 3);
  engine.Step(kFrame);
  EXPECT_TRUE(journal.empty()) << "no Awake for a copy on the shelf";
  pools.Spawn("coins");
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable", "OnSpawned"}));
  EXPECT_EQ(built, 3);
}

TEST_F(PoolsTest, PoolablesOnTheObjectAndItsChildrenHearEachSpawnAndDespawnOnce) {
  pools.Create("coins", "Coin");
  GameObject* coin = pools.Spawn("coins");
  auto* sparkle = coin->GetComponentInChildren<Sparkle>();
  ASSERT_TRUE(sparkle);
  journal.clear();
  pools.Despawn(coin);
  pools.Despawn(coin);  // twice: harmless
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDespawned", "OnDisable"}));
  EXPECT_EQ(sparkle->despawned, 1);
  pools.Spawn("coins");
  EXPECT_EQ(sparkle->spawned, 2);
}

TEST_F(PoolsTest, APooledObjectDestroyedElsewhereLeavesItsPool) {
  pools.Create("coins", "Coin", 1);
  GameObject* spawned = pools.Spawn("coins");
  GameObject* extra = pools.Spawn("coins");
  pools.Despawn(extra);
  engine.scene().Destroy(spawned);
  // Still in this frame: the dying copy no longer counts.
  EXPECT_EQ(pools.spawnedCount("coins"), 0);
  EXPECT_FALSE(pools.IsSpawned(spawned));
  pools.Despawn(spawned);  // despawning a dying copy does nothing
  engine.Step(kFrame);

  // A parked copy destroyed (here with the pool's own root) is dropped too.
  Transform* parkedParent = extra->transform().parent();
  ASSERT_TRUE(parkedParent);
  engine.scene().Destroy(&parkedParent->gameObject());
  engine.Step(kFrame);
  EXPECT_EQ(pools.availableCount("coins"), 0);
  const int before = built;
  GameObject* fresh = pools.Spawn("coins");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(built, before + 1);
  EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(PoolsTest, DespawningAnUnpooledObjectDestroysItWithALog) {
  pools.Create("coins", "Coin");
  GameObject* stray = engine.scene().CreateObject("Stray");
  platform::Ref<GameObject> ref(stray);
  LogCapture log;
  pools.Despawn(stray);
  EXPECT_EQ(log.Problems(), 1);
  engine.Step(kFrame);
  EXPECT_FALSE(ref);
  pools.Despawn(nullptr);
}

TEST_F(PoolsTest, DespawnAllReturnsEverySpawnedCopy) {
  pools.Create("coins", "Coin");
  pools.Create("gems", [](Scene& s, Transform* parent) { return s.CreateObject("Gem", parent); });
  for (int i = 0; i < 3; ++i) pools.Spawn("coins");
  pools.Spawn("gems");
  pools.DespawnAll("coins");
  EXPECT_EQ(pools.spawnedCount("coins"), 0);
  EXPECT_EQ(pools.availableCount("coins"), 3);
  EXPECT_EQ(pools.spawnedCount("gems"), 1);
  pools.DespawnAll();
  EXPECT_EQ(pools.spawnedCount("gems"), 0);
}

TEST_F(PoolsTest, BadPoolsAndBuildersFailWithALog) {
  LogCapture log;
  EXPECT_FALSE(pools.Create("x", "NoSuchTemplate"));
  EXPECT_TRUE(pools.Create("coins", "Coin"));
  EXPECT_FALSE(pools.Create("coins", "Coin")) << "the name is taken";
  EXPECT_FALSE(pools.Create("empty", Scene::TemplateBuilder{}));
  EXPECT_EQ(pools.Spawn("nowhere"), nullptr);
  pools.Create("nulls", [](Scene&, Transform*) -> GameObject* { return nullptr; });
  EXPECT_EQ(pools.Spawn("nulls"), nullptr);
  pools.Create("throws", [](Scene&, Transform*) -> GameObject* { throw std::runtime_error("boom"); });
  EXPECT_EQ(pools.Spawn("throws"), nullptr);
  EXPECT_GE(log.Problems(), 6);
}

TEST_F(PoolsTest, DestroyPoolRemovesEveryCopy) {
  pools.Create("coins", "Coin", 2);
  platform::Ref<GameObject> spawned(pools.Spawn("coins"));
  pools.DestroyPool("coins");
  EXPECT_FALSE(pools.Has("coins"));
  engine.Step(kFrame);
  EXPECT_FALSE(spawned);
  EXPECT_EQ(engine.scene().FindIncludingInactive("Coin"), nullptr);
}

TEST_F(PoolsTest, TheOldestParkedCopyIsHandedOutFirstWhateverTheReturnOrder) {
  pools.Create("coins", "Coin", 3);
  GameObject* a = pools.Spawn("coins");
  GameObject* b = pools.Spawn("coins");
  GameObject* c = pools.Spawn("coins");
  ASSERT_TRUE(a && b && c);
  pools.Despawn(c);
  pools.Despawn(a);
  pools.Despawn(b);
  EXPECT_EQ(pools.Spawn("coins"), a);
  EXPECT_EQ(pools.Spawn("coins"), b);
  pools.Despawn(a);
  EXPECT_EQ(pools.Spawn("coins"), a);
  EXPECT_EQ(pools.Spawn("coins"), c);
  EXPECT_EQ(built, 3);
}

// Copies that leave are dropped when the pool next builds, which moves the ones after them in its
// list: those must still go back, be found and come out oldest first, as if nothing had moved.
TEST_F(PoolsTest, CopiesMovedByTheDropOfDepartedOnesKeepTheirPlaceInLine) {
  pools.Create("coins", "Coin");
  std::vector<GameObject*> c;
  for (int i = 0; i < 6; ++i) c.push_back(pools.Spawn("coins"));
  engine.scene().Destroy(c[0]);
  engine.scene().Destroy(c[2]);
  engine.Step(kFrame);
  GameObject* fresh = pools.Spawn("coins");  // nothing parked: the departed are dropped, one is built
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(built, 7);
  for (GameObject* go : {fresh, c[5], c[4], c[3], c[1]}) {
    EXPECT_TRUE(pools.IsSpawned(go));
    EXPECT_EQ(pools.PoolOf(go), "coins");
    pools.Despawn(go);
    EXPECT_FALSE(pools.IsSpawned(go));
  }
  for (GameObject* go : {c[1], c[3], c[4], c[5], fresh}) EXPECT_EQ(pools.Spawn("coins"), go);
  EXPECT_EQ(built, 7);
  EXPECT_EQ(pools.spawnedCount("coins"), 5);
}

TEST_F(PoolsTest, ACopyDestroyedOnTheShelfIsSkippedForTheNextParkedOne) {
  pools.Create("coins", "Coin", 2);
  GameObject* a = pools.Spawn("coins");
  GameObject* b = pools.Spawn("coins");
  pools.Despawn(a);
  pools.Despawn(b);
  engine.scene().Destroy(a);  // the oldest parked copy
  EXPECT_EQ(pools.Spawn("coins"), b) << "in the frame it was destroyed";
  pools.Despawn(b);
  engine.Step(kFrame);
  EXPECT_EQ(pools.Spawn("coins"), b) << "after it is gone";
  EXPECT_EQ(built, 2);
  EXPECT_EQ(pools.availableCount("coins"), 0);
  EXPECT_EQ(pools.spawnedCount("coins"), 1);
}

TEST_F(PoolsTest, EveryCopyKnowsItsPoolAcrossPoolsAndRebuilds) {
  int gemsBuilt = 0;
  pools.Create("coins", "Coin");
  pools.Create("gems", [&gemsBuilt](Scene& s, Transform* parent) {
    ++gemsBuilt;
    return s.CreateObject("Gem", parent);
  });
  std::vector<GameObject*> coins, gems;
  for (int i = 0; i < 6; ++i) {
    coins.push_back(pools.Spawn("coins"));
    gems.push_back(pools.Spawn("gems"));
  }
  for (int i = 0; i < 6; i += 2) pools.Despawn(coins[static_cast<size_t>(i)]);
  for (size_t i = 0; i < coins.size(); ++i) {
    EXPECT_EQ(pools.PoolOf(coins[i]), "coins") << i;
    EXPECT_EQ(pools.PoolOf(gems[i]), "gems") << i;
    EXPECT_EQ(pools.IsSpawned(coins[i]), i % 2 == 1) << i;
    EXPECT_TRUE(pools.IsSpawned(gems[i])) << i;
  }
  // A copy destroyed elsewhere leaves; the copy built to replace it is indexed like any other.
  engine.scene().Destroy(gems[0]);
  engine.Step(kFrame);
  for (size_t i = 1; i < gems.size(); ++i) pools.Despawn(gems[i]);
  for (int i = 0; i < 5; ++i) pools.Spawn("gems");
  GameObject* fresh = pools.Spawn("gems");
  EXPECT_EQ(gemsBuilt, 7) << "five were parked, the sixth is built";
  EXPECT_EQ(pools.PoolOf(fresh), "gems");
  EXPECT_EQ(pools.spawnedCount("gems"), 6);
  EXPECT_EQ(pools.PoolOf(engine.scene().CreateObject("Stray")), "");
}

TEST_F(PoolsTest, APoolMadeAgainUnderADestroyedPoolsNameStartsFromNothing) {
  pools.Create("coins", "Coin", 1);
  GameObject* old = pools.Spawn("coins");
  pools.DestroyPool("coins");
  // Its copies belong to no pool now, even before they are gone.
  EXPECT_EQ(pools.PoolOf(old), "");
  EXPECT_FALSE(pools.IsSpawned(old));
  {
    LogCapture log;
    pools.Despawn(old);  // already dying: nothing to say
    EXPECT_EQ(log.Problems(), 0);
  }
  engine.Step(kFrame);
  ASSERT_TRUE(pools.Create("coins", "Coin"));
  EXPECT_EQ(pools.availableCount("coins"), 0);
  GameObject* fresh = pools.Spawn("coins");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(pools.PoolOf(fresh), "coins");
  pools.Despawn(fresh);
  EXPECT_EQ(pools.availableCount("coins"), 1);
  EXPECT_EQ(pools.Spawn("coins"), fresh);
}

// Handles are never reused: one kept past its pool's end names nothing, not the pool made again
// under the same name, and a copy is only returned through the handle of its own pool.
TEST_F(PoolsTest, AHandleNamesItsOwnPoolOnlyAndGoesStaleWithIt) {
  ASSERT_TRUE(pools.Create("coins", "Coin"));
  pools.Create("gems", [](Scene& s, Transform* parent) { return s.CreateObject("Gem", parent); });
  const Pools::Id coins = pools.Find("coins"), gems = pools.Find("gems");
  EXPECT_NE(coins, 0u);
  EXPECT_NE(gems, coins);
  EXPECT_EQ(pools.Find("nowhere"), 0u);

  GameObject* board = engine.scene().CreateObject("Board");
  board->transform().setPosition({10, 4, 0});
  GameObject* coin = pools.SpawnLocal(coins, &board->transform(), Vec3{1, 2, 0});
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->transform().position(), (Vec3{11, 6, 0}));
  EXPECT_EQ(pools.PoolIdOf(coin), coins);
  EXPECT_FALSE(pools.Despawn(coin, gems)) << "a gem handle refuses a coin";
  EXPECT_TRUE(pools.IsSpawned(coin));
  EXPECT_TRUE(pools.Despawn(coin, coins));
  EXPECT_FALSE(pools.IsSpawned(coin));
  EXPECT_TRUE(pools.Despawn(coin, coins)) << "parked already: still its pool's, nothing done";
  EXPECT_EQ(pools.Spawn(coins, nullptr, Vec3{}), coin);

  GameObject* stray = engine.scene().CreateObject("Stray");
  EXPECT_FALSE(pools.Despawn(stray, coins));
  EXPECT_FALSE(pools.Despawn(nullptr, coins));
  EXPECT_EQ(pools.PoolIdOf(stray), 0u);

  pools.DestroyPool("coins");
  EXPECT_EQ(pools.PoolIdOf(coin), 0u);
  EXPECT_FALSE(pools.Despawn(coin, coins));
  engine.Step(kFrame);
  ASSERT_TRUE(pools.Create("coins", "Coin"));
  const Pools::Id again = pools.Find("coins");
  EXPECT_NE(again, coins);
  {
    LogCapture log;
    EXPECT_EQ(pools.Spawn(coins, nullptr, Vec3{}), nullptr) << "the old handle names nothing";
    EXPECT_EQ(pools.SpawnLocal(coins, nullptr, Vec3{}), nullptr);
    EXPECT_EQ(log.Problems(), 2);
  }
  GameObject* fresh = pools.Spawn(again, nullptr, Vec3{});
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(pools.Despawn(fresh, coins));
  EXPECT_TRUE(pools.Despawn(fresh, again));
}

// While no poolable exists a spawn or despawn tells nobody; one added later to a copy or to a child
// made after the copy was built hears every spawn and despawn from then on.
TEST_F(PoolsTest, PoolablesAddedToACopyLaterAreToldToo) {
  pools.Create("gems", [](Scene& s, Transform* parent) { return s.CreateObject("Gem", parent); });
  ASSERT_EQ(platform::IPoolable::LiveCount(), 0u);
  GameObject* gem = pools.Spawn("gems");
  ASSERT_TRUE(gem);
  pools.Despawn(gem);
  EXPECT_EQ(pools.Spawn("gems"), gem);
  auto* own = gem->AddComponent<Sparkle>();
  auto* below = engine.scene().CreateObject("Shine", &gem->transform())->AddComponent<Sparkle>();
  pools.Despawn(gem);
  EXPECT_EQ(own->despawned, 1);
  EXPECT_EQ(below->despawned, 1);
  EXPECT_EQ(pools.Spawn("gems"), gem);
  EXPECT_EQ(own->spawned, 1);
  EXPECT_EQ(below->spawned, 1);
}

}  // namespace

namespace {
// Hundreds of copies come and go in the index that finds a copy's pool: it grows, copies destroyed
// elsewhere and whole pools leave it, and new objects may take freed addresses. Every live copy must
// still name its own pool and spawn state, and nothing else any pool.
TEST_F(PoolsTest, EveryCopyStaysFoundThroughManyArrivalsAndDepartures) {
  pools.Create("coins", "Coin");
  pools.Create("gems", [](Scene& s, Transform* parent) { return s.CreateObject("Gem", parent); });
  std::vector<GameObject*> coins, gems;
  for (int i = 0; i < 300; ++i) {
    coins.push_back(pools.Spawn("coins"));
    gems.push_back(pools.Spawn("gems"));
  }
  // Every third coin is destroyed elsewhere, every other one of the rest parked.
  std::vector<GameObject*> kept;
  for (size_t i = 0; i < coins.size(); ++i) {
    if (i % 3 == 0)
      engine.scene().Destroy(coins[i]);
    else
      kept.push_back(coins[i]);
  }
  engine.Step(kFrame);
  for (size_t i = 0; i < kept.size(); i += 2) pools.Despawn(kept[i]);
  // More spawns than are parked: the pool drops the departed copies from the index and builds.
  std::vector<GameObject*> fresh;
  for (size_t i = 0; i < kept.size() / 2 + 40; ++i) fresh.push_back(pools.Spawn("coins"));
  pools.DestroyPool("gems");
  engine.Step(kFrame);
  std::vector<GameObject*> strays;
  for (int i = 0; i < 200; ++i) strays.push_back(engine.scene().CreateObject("Stray"));

  for (size_t i = 1; i < kept.size(); i += 2) {
    EXPECT_EQ(pools.PoolOf(kept[i]), "coins") << i;
    EXPECT_TRUE(pools.IsSpawned(kept[i])) << i;
  }
  for (size_t i = 0; i < fresh.size(); ++i) {
    ASSERT_NE(fresh[i], nullptr);
    EXPECT_EQ(pools.PoolOf(fresh[i]), "coins") << i;
    EXPECT_TRUE(pools.IsSpawned(fresh[i])) << i;
  }
  for (GameObject* stray : strays) EXPECT_EQ(pools.PoolOf(stray), "");
  EXPECT_EQ(pools.spawnedCount("coins"), static_cast<int>(kept.size() / 2 + fresh.size()));
  EXPECT_EQ(pools.availableCount("coins"), 0);
}
}  // namespace
