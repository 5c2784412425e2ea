#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/EffManager.h"
#include "board/PoolManager.h"
#include "board/UICurrencyCollect.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timer/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/board/holes/HolesTestSupport.h"

namespace Plonq::test {
namespace {

// Runs a call once, from its next Update.
struct RunOnUpdate : platform::Behaviour {
  std::function<void()> once;
  void Update() override {
    if (auto fn = std::exchange(once, nullptr)) fn();
  }
};

class HoleEffectsTest : public BoardTest {
 protected:
  // A pool manager whose eight templates are plain objects.
  PoolManager* MakePools() {
    platform::Scene::BuildScope build(scene());
    for (const char* name :
         {"T/Hit", "T/Create", "T/Ball", "T/Coin", "T/Money", "T/Wood", "T/Big", "T/Tip"}) {
      scene().RegisterTemplate(name, [name](platform::Scene& s, platform::Transform* parent) {
        return s.CreateObject(name, parent);
      });
    }
    auto* p = scene().CreateObject("PoolManager")->AddComponent<PoolManager>();
    p->aniHitPref = "T/Hit";
    p->aniCreatePref = "T/Create";
    p->effBallPref = "T/Ball";
    p->effCoinPref = "T/Coin";
    p->effMoneyPref = "T/Money";
    p->effGoldWoodPref = "T/Wood";
    p->effBigMoneyPref = "T/Big";
    return p;
  }

  // Hands `go` back to its pool after `dt`, beside a plain timer of the same delay: the flag turns
  // true on the frame that timer fires, which is when the copy must come back.
  static std::shared_ptr<bool> ReturnLater(PoolManager* pools, platform::GameObject* go, float dt,
                                           bool create) {
    auto fired = std::make_shared<bool>(false);
    platform::Timer::Register(dt, [fired] { *fired = true; });
    if (create)
      pools->DestroyAniCreate(go, dt);
    else
      pools->DestroyAniHit(go, dt);
    return fired;
  }
};

// Each pooled effect comes back to its own pool: at once, or dt seconds of game time later.
TEST_F(HoleEffectsTest, PooledEffectsComeBackToTheirPools) {
  PoolManager* pools = MakePools();
  platform::GameObject* parent = scene().CreateObject("Parent");
  struct Case {
    const char* pool;
    std::function<platform::GameObject*()> create;
    std::function<void(platform::GameObject*)> destroy;
    float delay;
  };
  const Case cases[] = {
      {PoolManager::kPoolEffBall, [&] { return pools->CreateEffBall(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyEffBall(g); }, 0},
      {PoolManager::kPoolEffCoin, [&] { return pools->CreateEffCoin(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyEffCoin(g); }, 0},
      {PoolManager::kPoolEffMoney, [&] { return pools->CreateEffMoney(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyEffMoney(g); }, 0},
      {PoolManager::kPoolEffGoldWood, [&] { return pools->CreateEffGoldWood(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyEffGoldWood(g); }, 0},
      {PoolManager::kPoolEffBigMoney, [&] { return pools->CreateEffBigMoney(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyEffBigMoney(g); }, 0},
      {PoolManager::kPoolAniHit, [&] { return pools->CreateAniHit(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyAniHit(g, 1); }, 1},
      {PoolManager::kPoolAniCreate, [&] { return pools->CreateAniCreate(&parent->transform()); },
       [&](platform::GameObject* g) { pools->DestroyAniCreate(g, 0.5f); }, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    platform::GameObject* go = c.create();
    ASSERT_TRUE(go);
    EXPECT_EQ(go->transform().parent(), &parent->transform());
    EXPECT_EQ(pools->SpawnedCount(c.pool), 1);
    c.destroy(go);
    if (c.delay > 0) {
      RunFor(c.delay * 0.8);
      EXPECT_EQ(pools->SpawnedCount(c.pool), 1) << "still out before its time";
      RunFor(c.delay * 0.4);
    }
    EXPECT_EQ(pools->SpawnedCount(c.pool), 0);
    EXPECT_EQ(pools->AvailableCount(c.pool), 1);
    // The next create reuses the parked copy.
    EXPECT_EQ(c.create(), go);
    c.destroy(go);
    RunFor(c.delay + 0.1);
  }
}

// Copies handed back later share one per-frame step; each must still come back on the very frame a
// one-shot timer registered beside it fires, whatever the frame lengths (a held game clock
// included), and a copy destroyed while it waits is simply dropped.
TEST_F(HoleEffectsTest, LaterReturnsComeBackOnTheFrameTheirTimerWouldFire) {
  PoolManager* pools = MakePools();
  struct Pending {
    platform::GameObject* go;
    std::shared_ptr<bool> fired;
  };
  std::vector<Pending> pending;
  // Every copy is taken out first, so none comes back and is handed out again while watched.
  platform::GameObject* later = pools->CreateAniHit(nullptr);
  platform::GameObject* doomed = pools->CreateAniHit(nullptr);
  auto queue = [&](platform::GameObject* go, float dt, bool create) {
    ASSERT_TRUE(go);
    pending.push_back({go, ReturnLater(pools, go, dt, create)});
  };
  for (float dt : {1.0f, 0.25f, 0.5f, 1.0f / 60}) queue(pools->CreateAniHit(nullptr), dt, false);
  queue(pools->CreateAniCreate(nullptr), 0.3f, true);
  pools->DestroyAniHit(doomed, 0.4f);
  auto* updater = scene().CreateObject("Updater")->AddComponent<RunOnUpdate>();
  const double frames[] = {1.0 / 60, 1.0 / 30, 0.007, 0.0501, 1.0 / 60, 0.1};
  for (int i = 0; i < 90; ++i) {
    // A later one, queued inside a frame (from an update) while the step is already running:
    // neither counts the frame it was made in.
    if (i == 3) updater->once = [&] { queue(later, 0.2f, false); };
    if (i == 5) scene().Destroy(doomed);
    if (i == 20) platform::Time::setTimeScale(0);
    if (i == 24) platform::Time::setTimeScale(1);
    Steps(1, frames[i % 6]);
    for (size_t k = 0; k < pending.size(); ++k) {
      SCOPED_TRACE("copy " + std::to_string(k) + ", frame " + std::to_string(i));
      ASSERT_EQ(!pending[k].go->activeSelf(), *pending[k].fired);
    }
  }
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolAniHit), 0);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolAniCreate), 0);
}

// Copies handed back in the same frame with the same delay wait together, and the queue drops the
// copies already gone from its front as it runs: over a long run with returns queued on most frames
// (two delays, copies of two pools, one destroyed while it waits), every copy still comes back on
// its own timer's frame.
TEST_F(HoleEffectsTest, ManyLaterReturnsOverManyFramesEachComeBackWithTheirTimer) {
  PoolManager* pools = MakePools();
  struct Pending {
    platform::GameObject* go;
    platform::Ref<platform::GameObject> alive;
    std::shared_ptr<bool> fired;
  };
  std::vector<platform::GameObject*> hits, creates;
  for (int i = 0; i < 400; ++i) hits.push_back(pools->CreateAniHit(nullptr));
  for (int i = 0; i < 150; ++i) creates.push_back(pools->CreateAniCreate(nullptr));
  size_t nextHit = 0, nextCreate = 0;
  std::vector<Pending> pending;
  auto queue = [&](bool create, float dt) {
    platform::GameObject* go = create ? creates[nextCreate++] : hits[nextHit++];
    ASSERT_TRUE(go);
    pending.push_back({go, platform::Ref<platform::GameObject>(go), ReturnLater(pools, go, dt, create)});
  };
  const double frames[] = {1.0 / 60, 1.0 / 30, 0.011, 1.0 / 60, 0.05};
  for (int i = 0; i < 240; ++i) {
    if (i < 150 && i % 7 != 3) {
      queue(false, 1.0f);
      queue(false, 1.0f);
      queue(true, 1.0f);  // the same delay in another pool: the same batch
      queue(false, 0.25f);
    }
    if (i == 40) scene().Destroy(pending[pending.size() - 3].go);  // waits in a batch with others
    Steps(1, frames[i % 5]);
    for (size_t k = 0; k < pending.size(); ++k) {
      if (!pending[k].alive) continue;
      SCOPED_TRACE("copy " + std::to_string(k) + ", frame " + std::to_string(i));
      ASSERT_EQ(!pending[k].go->activeSelf(), *pending[k].fired);
    }
  }
  // Every queued copy is back (the destroyed one gone); the ones never queued are still out.
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolAniHit), static_cast<int>(hits.size() - nextHit));
  EXPECT_EQ(pools->AvailableCount(PoolManager::kPoolAniHit), static_cast<int>(nextHit) - 1);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolAniCreate), static_cast<int>(creates.size() - nextCreate));
  EXPECT_EQ(pools->AvailableCount(PoolManager::kPoolAniCreate), static_cast<int>(nextCreate));
}

TEST_F(HoleEffectsTest, ACopyHandedToTheWrongPoolIsRefused) {
  PoolManager* pools = MakePools();
  platform::GameObject* coin = pools->CreateEffCoin(nullptr);
  pools->DestroyEffMoney(coin);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffCoin), 1);
  EXPECT_EQ(pools->AvailableCount(PoolManager::kPoolEffMoney), 0);
  EXPECT_FALSE(log.lines().empty());
  pools->DestroyEffCoin(coin);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffCoin), 0);
  // A pool without a template hands out nothing.
  pools->hitValueTipPref.clear();
  EXPECT_EQ(pools->CreateHitValueTip(nullptr), nullptr);
}

// A pop-and-fly icon with no spread starts at the origin of the flight space, sets off after its pop
// and delay, and is back in its pool when it arrives.
TEST_F(HoleEffectsTest, FlyToTargetStartsAtTheOriginWithNoSpreadAndReturnsToItsPool) {
  PoolManager* pools = MakePools();
  EffManager* eff = nullptr;
  {
    platform::Scene::BuildScope build(scene());
    platform::GameObject* go = scene().CreateObject("EffManager");
    go->transform().setPosition({5, 5, 0});
    eff = go->AddComponent<EffManager>();
  }
  int set = 0, arrived = 0;
  eff->ObjFlyToTargetAni(
      EffType::Coin, 0, 0, {0, 10, 0}, 10, 0.2f, [&] { ++arrived; }, [&] { ++set; }, 1.7f, 1);
  ASSERT_EQ(eff->transform().children().size(), 1u);
  platform::Transform* icon = eff->transform().children()[0];
  EXPECT_EQ(icon->localPosition(), (platform::Vec3{0, 0, 0}));
  EXPECT_EQ(icon->localScale().x, 0);
  RunFor(0.7);
  EXPECT_EQ(set, 0) << "the delay runs after the pop";
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffCoin), 1);
  RunFor(0.2);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(arrived, 0);
  RunFor(1.0);  // 10 units at 10 per second
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffCoin), 0);

  // Types without a flight still run the caller's completion.
  log.Clear();
  eff->ObjFlyToTargetAni(
      EffType::Sphora, 0, 0, {0, 1, 0}, 10, 0, [&] { ++arrived; }, {}, 1, 1);
  EXPECT_EQ(arrived, 2);
  EXPECT_FALSE(log.lines().empty());

  eff->EffBallRowObjToTargetAni(
      {0, 0, 0}, {3, 4, 0}, 5, [&] { ++arrived; }, 0);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffBall), 1);
  RunFor(1.1);
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(pools->SpawnedCount(PoolManager::kPoolEffBall), 0);
}

class CurrencyCollectTest : public BoardTest {
 protected:
  UICurrencyCollect* Make() {
    platform::Scene::BuildScope build(scene());
    platform::GameObject* go = scene().CreateObject("Collect");
    go->AddComponent<platform::RectTransform>();
    auto* c = go->AddComponent<UICurrencyCollect>();
    platform::GameObject* tmpl = scene().CreateObject("Icon", &go->transform());
    tmpl->AddComponent<platform::RectTransform>();
    c->icon = tmpl->AddComponent<platform::Image>();
    c->icon->setSprite("icon_money");
    tmpl->transform().setPosition({100, 200, 0});
    c->minIcon = 3;
    c->maxIcon = 10;
    c->maxCurrency = 1000;
    return c;
  }
  static int Icons(const UICurrencyCollect& c) {
    const platform::GameObject* p = c.parentOfCurrency.get();
    return p ? static_cast<int>(p->transform().children().size()) : -1;
  }
};

TEST_F(CurrencyCollectTest, IconCountIsClampedToTheRange) {
  UICurrencyCollect* c = Make();
  struct Case {
    int32_t count, maxCurrency;
    int icons;
  };
  const Case cases[] = {{0, 1000, 3},     {999, 1000, 3}, {1000, 1000, 10}, {5000, 1000, 10},
                        {-1000, 1000, 3}, {5000, 0, 3},   {200, 100, 10},   {INT32_MAX, 1, 10}};
  for (const Case& k : cases) {
    c->maxCurrency = k.maxCurrency;
    EXPECT_EQ(c->IconCount(k.count), k.icons) << k.count << " / " << k.maxCurrency;
  }
}

// A small amount still shows minIcon icons; a second burst while one runs is ignored; the icons
// gather at the target and the parent goes when it ends.
TEST_F(CurrencyCollectTest, OneBurstAtATime) {
  UICurrencyCollect* c = Make();
  Steps(1);
  c->BoombToCollectCurrency(10);
  Steps(1);
  ASSERT_TRUE(c->isPlaying());
  EXPECT_EQ(Icons(*c), 3);
  platform::GameObject* first = c->parentOfCurrency.get();
  c->BoombToCollectCurrency(50000);
  EXPECT_EQ(c->parentOfCurrency.get(), first);
  EXPECT_EQ(Icons(*c), 3);
  RunFor(c->timeToBoom + c->timeToStop + c->timeToCollect - 0.04);
  ASSERT_TRUE(c->isPlaying());
  for (platform::Transform* t : first->transform().children()) {
    EXPECT_NEAR(t->position().x, 100, 25);
    EXPECT_NEAR(t->position().y, 200, 25);
  }
  RunFor(0.3);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_FALSE(c->parentOfCurrency);
  // A new burst can start, and stopping it removes its icons at once.
  c->BoombToCollectCurrency(1000, {0, 0, 0});
  Steps(1);
  EXPECT_EQ(Icons(*c), 10);
  platform::Ref<platform::GameObject> parent = c->parentOfCurrency;
  c->StopAni();
  EXPECT_FALSE(c->isPlaying());
  EXPECT_FALSE(parent);
}

}  // namespace
}  // namespace Plonq::test
