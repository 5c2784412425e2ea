/*
 * Checks the currency flights through what the scene shows: how many icons a launch puts in the
 * air, how their pictures sway and pop, which sprite they wear and how the big-money display
 * behaves around them. Flights start through the fixture's `flights`, then the engine is stepped
 * and the live objects are read. Swings and pops are gathered as maxima over single frames,
 * because the settled end state no longer shows them. The last test holds the pop curve itself
 * against the scene data, unusable keys and the built-in fallback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "board/BigMoneyEntity.h"
#include "board/CoinParitcleEntity.h"
#include "board/EffManager.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/board/currency/CurrencyFixture.h"
#include "tests/support/LogCapture.h"

namespace Plonq::test {
namespace {
using platform::Vec3;

// Keeps only icons whose whole parent chain is active, so one switched off after an earlier flight
// is not mistaken for one in the air.
std::vector<CoinParitcleEntity*> FlyingEntities(platform::Engine& engine) {
  std::vector<CoinParitcleEntity*> out;
  for (CoinParitcleEntity* e : engine.scene().FindObjectsOfType<CoinParitcleEntity>())
    if (e->gameObject().activeInHierarchy()) out.push_back(e);
  return out;
}

TEST_F(CurrencyTest, LaunchsMultipliesByThreeWithoutAClamp) {
  struct Case {
    int num;
    bool doubleGet;
    int icons;
  };
  // Doubling means three icons for one here: 5 gives 15 and 8 gives 24. The 30 and the 24 pass the
  // twenty at which Launch stops, and 0 stays 0 where Launch would still send one.
  for (const Case& c : {Case{5, true, 15}, Case{30, false, 30}, Case{0, false, 0}, Case{8, true, 24}}) {
    flights->Launchs(c.num, {0, 0}, {100, 300}, c.doubleGet, true, true, platform::Ease::Linear, 0.3f, 0.5f);
    EXPECT_EQ(flights->flyingCount(), c.icons) << c.num << (c.doubleGet ? " doubled" : "");
    RunFor(1.5);
    EXPECT_EQ(flights->flyingCount(), 0);
  }
}

// The sway moves the picture inside the flying icon, to one side by 50..100 (1.8 times that for a
// doubled spray) and back, and the pop grows it to `scalenum` before it settles at 1.
TEST_F(CurrencyTest, ASwayingSprayMovesItsPicturesSidewaysAndPopsThem) {
  struct Case {
    bool isShake;
    bool doubleGet;
    float minSway, maxSway;
  };
  for (const Case& c : {Case{true, false, 50, 100}, Case{true, true, 90, 180}, Case{false, false, 0, 0}}) {
    flights->Launch(4, {0, 0}, {0, 600}, c.doubleGet, false, c.isShake, platform::Ease::Linear, 0.8f, 0.8f,
                    {}, 1.6f);
    // Taken once, right after the launch, so the same icons are followed through all sixty frames.
    // With none, `widest` would stay 0 and satisfy the case without sway.
    const auto icons = FlyingEntities(engine);
    ASSERT_FALSE(icons.empty());
    float widest = 0, biggest = 0;
    for (int frame = 0; frame < 60; ++frame) {
      engine.Step(1.0 / 60);
      for (CoinParitcleEntity* e : icons) {
        platform::Image* img = e->img.get();
        ASSERT_NE(img, nullptr);
        // The offset is local to the icon, so travel along the flight path does not count; the
        // absolute value is needed because the sway may go to either side.
        widest = std::max(widest, std::abs(img->transform().localPosition().x));
        biggest = std::max(biggest, img->transform().localScale().x);
      }
    }
    if (c.isShake) {
      // Frames only sample the sway and can miss its turning point, so the lower bound is eased,
      // from 50 to 45 in the first case. The upper bound leaves room for rounding only.
      EXPECT_GT(widest, c.minSway * 0.9f);
      EXPECT_LE(widest, c.maxSway + 0.01f);
    } else {
      EXPECT_EQ(widest, 0);
    }
    EXPECT_NEAR(biggest, 1.6f, 0.05f);
    RunFor(1.5);
    EXPECT_EQ(flights->flyingCount(), 0);
  }
}

TEST_F(CurrencyTest, TheForcedPictureServesOneSprayOnly) {
  flights->Launch(2, {0, 0}, {0, 100}, std::string("cell_big_money"), false, platform::Ease::Linear, 0.3f,
                  0.3f);
  for (CoinParitcleEntity* e : FlyingEntities(engine)) EXPECT_EQ(e->img->sprite(), "cell_big_money");
  // Empty while the spray is still flying: the icons already carry the sprite, so the field can be
  // cleared at launch without changing them.
  EXPECT_TRUE(flights->forceImg.empty());
  // Lands the first spray, otherwise the next search would also return icons with the forced
  // picture.
  RunFor(1);
  flights->Launch(2, {0, 0}, {0, 100}, false, false, false, platform::Ease::Linear, 0.3f, 0.3f);
  for (CoinParitcleEntity* e : FlyingEntities(engine)) EXPECT_EQ(e->img->sprite(), flights->iconCoin);
  RunFor(1);
}

// A file of money icons shows the big-money display: its icon pops past 1 and settles, the light
// turns once the pop is over, and the display hides after the last arrival.
TEST_F(CurrencyTest, DirectFlyIconShowsAndHidesTheBigMoneyDisplay) {
  BigMoneyEntity* big = BigMoneyEntity::Build(engine.scene(), &flights->transform());
  flights->bigMoneyEntity = big;
  engine.Step(1.0 / 60);
  int steps = 0, finishes = 0;
  flights->DirectFlyIcon(
      10, {}, {100, 100}, 0.3f, 0.2f, [&] { ++steps; }, [&] { ++finishes; });
  ASSERT_TRUE(big->gameObject().activeSelf());
  platform::Image* icon = big->moneyIcon.get();
  platform::Image* light = big->imgLight.get();
  ASSERT_TRUE(icon && light);
  EXPECT_FALSE(light->enabled());
  float peak = 0;
  // Forty-eight frames are 0.8 s, long enough for the whole pop: the peak near 1.2 comes from the
  // frames between, the settled 1 from the last one.
  for (int frame = 0; frame < 48; ++frame) {
    engine.Step(1.0 / 60);
    peak = std::max(peak, icon->transform().localScale().x);
  }
  EXPECT_NEAR(peak, 1.2f, 0.03f);
  EXPECT_NEAR(icon->transform().localScale().x, 1.0f, 0.02f);
  RunFor(0.5);
  EXPECT_TRUE(light->enabled());
  EXPECT_LT(light->transform().localRotation(), -1.0f);
  RunFor(2.0);
  // Of ten arrivals the first nine run the step callback and the tenth runs the finish alone, so
  // the counts are 9 and 1.
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(finishes, 1);
  RunFor(0.4);
  EXPECT_FALSE(big->gameObject().activeSelf());
  EXPECT_FALSE(light->enabled());
  EXPECT_EQ(flights->flyingCount(), 0);
}

// Both flight areas pop their icons along the one designer curve: past full size, then settled.
TEST_F(CurrencyTest, PopsFollowTheDesignerCurve) {
  flights->ObjFlyToTargetAni(EffType::Coin, 0, 0, {0, 400, 0}, 400, 0.5f, {}, {}, 1.0f);
  const auto icons = engine.scene().FindObjectsOfType<platform::CanvasGroup>();
  platform::Transform* tr = nullptr;
  for (platform::CanvasGroup* g : icons)
    if (g->gameObject().activeInHierarchy()) tr = &g->transform();
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(tr->localPosition().x, 0);
  float peak = 0;
  for (int frame = 0; frame < 36; ++frame) {
    engine.Step(1.0 / 60);
    peak = std::max(peak, tr->localScale().x);
  }
  // Taken at the end of the curve, so this is the scale the icon rests at, not its highest one;
  // the overshoot is checked against 1.05 instead.
  const float curvePeak = EffManager::PopCurve().EvaluateNormalized(1.0f);
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(tr->localScale().x, curvePeak, 0.02f);
  RunFor(2.5);
  EXPECT_EQ(flights->flyingCount(), 0);
}

// The pop curve is the board's scene data; keys that cannot serve as a pop are logged and the
// built-in pop takes their place.
TEST_F(CurrencyTest, ThePopCurveComesFromTheSceneDataWithALoggedFallback) {
  platform::Application::Configure({"com.plonq.test", "1.0.0", "Plonq Test", ::testing::TempDir(),
                                    ::testing::TempDir(), PLONQ_ASSETS_DIR});
  auto board = Corlane::Res::BuiltinAssets::Load("scene/board");
  ASSERT_TRUE(board);
  const nlohmann::json shipped = board->json["effects"]["popCurve"];
  ASSERT_TRUE(shipped.is_array());
  EffManager* eff = engine.scene().CreateObject("EffManager")->AddComponent<EffManager>();
  engine.Step(1.0 / 60);
  const platform::AnimationCurve& used = EffManager::PopCurve();
  // Compares addresses: an equal copy of the curve would not do.
  EXPECT_EQ(&used, &eff->effectAniCurve) << "the scene's manager serves the pops";
  ASSERT_EQ(used.keys().size(), shipped.size()) << "the scene's manager uses the data";
  for (size_t i = 0; i < shipped.size(); ++i) {
    EXPECT_FLOAT_EQ(used.keys()[i].time, shipped[i][0].get<float>());
    EXPECT_FLOAT_EQ(used.keys()[i].value, shipped[i][1].get<float>());
    EXPECT_FLOAT_EQ(used.keys()[i].outTangent, shipped[i][3].get<float>());
  }

  const platform::AnimationCurve builtIn = EffManager::DefaultPopCurve();
  // The rows spell out what usable keys need: at least two of them, four numbers in each, times
  // that run from 0 to 1 without going back, and scales of a sensible size.
  const nlohmann::json bad[] = {
      nullptr,                                                       // missing
      "fast",                                                        // not keys
      nlohmann::json::array({{0, 0, 0, 0}}),                         // one key
      {{0, 0, 0, 0}, {1, 1, 0}},                                     // a short key
      {{0, 0, 0, 0}, {1, "1", 0, 0}},                                // a string
      {{0, 0, 0, 0}, {0.5, 1e9, 0, 0}, {1, 1, 0, 0}},                // a scale far off the screen
      {{0, 0, 0, 0}, {0.6, 1, 0, 0}, {0.4, 1, 0, 0}, {1, 1, 0, 0}},  // times that go back
      {{0.2, 0, 0, 0}, {1, 1, 0, 0}},                                // does not start at 0
      {{0, 0, 0, 0}, {0.8, 1, 0, 0}},                                // does not end at 1
  };
  for (const nlohmann::json& keys : bad) {
    SCOPED_TRACE(keys.dump());
    plonq::test::LogCapture log;
    const platform::AnimationCurve curve = EffManager::PopCurveFrom(keys);
    EXPECT_EQ(log.Count(platform::Log::Level::Error, "pop curve"), 1);
    ASSERT_EQ(curve.keys().size(), builtIn.keys().size());
    for (float t : {0.0f, 0.3f, 0.6f, 1.0f})
      EXPECT_FLOAT_EQ(curve.EvaluateNormalized(t), builtIn.EvaluateNormalized(t));
  }
  plonq::test::LogCapture log;
  // The keys span 0 to 1, so normalized time equals key time and 0.5 falls on the middle key,
  // whose value is 1.3.
  const platform::AnimationCurve custom =
      EffManager::PopCurveFrom({{0, 0, 0, 2}, {0.5, 1.3, 0, 0}, {1, 1, 0, 0}});
  EXPECT_EQ(log.CountLevel(platform::Log::Level::Error), 0);
  EXPECT_NEAR(custom.EvaluateNormalized(0.5f), 1.3f, 1e-4);
}

}  // namespace
}  // namespace Plonq::test
