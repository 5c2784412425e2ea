/*
 * Checks a spline helper on plain points, then the counts and callbacks of the icon flights. A
 * flight test launches through the fixture, looks at the icons while they are up and runs the
 * engine long enough for them to land, so the next launch is counted alone. Callbacks capture test
 * locals by reference, which is why a flight has to end before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BezierCurveCalc.h"
#include "platform/ui/Image.h"
#include "tests/board/currency/CurrencyFixture.h"

namespace Plonq::test {
namespace {
using Common::BezierCurveCalc;
using platform::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(BezierCurveCalc, ControlPointsMirrorTheEndsOrCloseTheLoop) {
  const auto open = BezierCurveCalc::PathControlPointGenerator({{0, 0}, {1, 0}, {3, 2}});
  ASSERT_EQ(open.size(), 5u);
  // An open track is lengthened by mirroring at both ends: 2 * (0, 0) - (1, 0) is (-1, 0), and 2 *
  // (3, 2) - (1, 0) is (5, 4).
  ExpectNear(open.front(), {-1, 0});
  ExpectNear(open.back(), {5, 4});

  const std::vector<Vec3> loop = {{0, 0}, {1, 0}, {1, 1}, {0, 0}};
  const auto closed = BezierCurveCalc::PathControlPointGenerator(loop);
  ASSERT_EQ(closed.size(), 6u);
  // First and last track point coincide, so the extra points come from round the loop: the front
  // repeats (1, 1), the back (1, 0).
  ExpectNear(closed.front(), closed[closed.size() - 3]);
  ExpectNear(closed.back(), closed[2]);
}

TEST(BezierCurveCalc, TrackPointsPassThroughTheTrackAndEndAtItsEnd) {
  const Vec3 a{0, 0}, b{10, 5}, c{20, 0};
  const auto one = BezierCurveCalc::GetTrackPoint({a, b, c}, 1);
  ASSERT_EQ(one.size(), 3u);
  ExpectNear(one.back(), c);

  const auto path = BezierCurveCalc::GetTrackPoint({a, b, c}, 15);
  ASSERT_EQ(path.size(), 45u);
  ExpectNear(path.back(), c);
  // Halfway along the parameter the spline is at the middle track point.
  const auto control = BezierCurveCalc::PathControlPointGenerator({a, b, c});
  ExpectNear(BezierCurveCalc::Interp(control, 0.5f), b);
  ExpectNear(BezierCurveCalc::Interp(control, 0.0f), a);
  // A straight track stays on its line.
  for (const Vec3& p : BezierCurveCalc::GetTrackPoint({{0, 0}, {5, 0}, {10, 0}}, 4))
    EXPECT_NEAR(p.y, 0, 1e-5f);
}

TEST(BezierCurveCalc, ShortInputIsHandedBack) {
  EXPECT_EQ(BezierCurveCalc::GetTrackPoint({{1, 2}}, 15).size(), 1u);
  EXPECT_TRUE(BezierCurveCalc::GetTrackPoint({}, 15).empty());
}

TEST_F(CurrencyTest, SprayCountsAreClampedToOneToTwenty) {
  struct Case {
    int num;
    bool doubleGet;
    int icons;
  };
  // Doubling multiplies by five here: 3 gives 15, while 5 would give 25 and is cut to 20. Zero and
  // -4 are raised to 1.
  for (const Case& c :
       {Case{0, false, 1}, Case{5, true, 20}, Case{3, true, 15}, Case{7, false, 7}, Case{-4, false, 1}}) {
    flights->Launch(c.num, {0, 0}, {100, 300}, c.doubleGet, false, false, platform::Ease::Linear, 0.3f, 0.5f);
    EXPECT_EQ(flights->flyingCount(), c.icons) << c.num << (c.doubleGet ? " doubled" : "");
    RunFor(1);
    EXPECT_EQ(flights->flyingCount(), 0);
  }
}

TEST_F(CurrencyTest, DirectFlyIconRunsStepsThenTheFinish) {
  struct Case {
    int num;
    int steps;
  };
  // The last icon runs the finish in place of a step, so 10 icons give 9 steps. With no icons the
  // finish still runs once.
  for (const Case& c : {Case{1, 0}, Case{10, 9}, Case{0, 0}}) {
    // `stepsAtFinish` starts at -1 so that a finish that never ran differs from one that ran after
    // zero steps.
    int steps = 0, finishes = 0, stepsAtFinish = -1;
    flights->DirectFlyIcon(
        c.num, {}, {100, 100}, 0.3f, 0.2f, [&] { ++steps; },
        [&] {
          ++finishes;
          stepsAtFinish = steps;
        });
    RunFor(3);
    EXPECT_EQ(steps, c.steps) << c.num;
    EXPECT_EQ(finishes, 1) << c.num;
    EXPECT_EQ(stepsAtFinish, c.steps) << "the finish is the last arrival";
    EXPECT_EQ(flights->flyingCount(), 0);
  }
}

TEST_F(CurrencyTest, RainbowIconsRunTheirActionOnlyAfterLanding) {
  int landed = 0;
  flights->LaunchRainbow(2, {0, 0}, {200, 400}, platform::Ease::Linear, 0.5f, 0.6f, [&] { ++landed; });
  EXPECT_EQ(flights->flyingCount(), 2);
  RunFor(0.5f);
  EXPECT_EQ(landed, 0) << "the meter moves on arrival, not at launch";
  RunFor(1.5f);
  EXPECT_EQ(landed, 2);
  EXPECT_EQ(flights->flyingCount(), 0);
  // Unlike Launch, a count of 0 is not raised to 1, and unlike DirectFlyIcon nothing is called.
  flights->LaunchRainbow(0, {0, 0}, {200, 400}, platform::Ease::Linear, 0.5f, 0.6f, [&] { ++landed; });
  RunFor(2);
  EXPECT_EQ(landed, 2) << "no icons, no action";
}

TEST_F(CurrencyTest, CurvedBurstClampsItsCountAndCallsBackOnce) {
  flights->MinIcon = 3;
  flights->MaxIcon = 12;
  flights->TimeToCollect = 0.6f;
  int landed = 0;
  flights->IconFly(RewardType::Money, 500, {0, 0}, {200, 400}, [&landed] { ++landed; });
  engine.Step(1.0 / 60);
  // The 500 is cut to MaxIcon and, further down, 1 is raised to MinIcon. The callback belongs to
  // the whole burst, so twelve landings call it once.
  EXPECT_EQ(flights->flyingCount(), 12);
  RunFor(1.5);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(flights->flyingCount(), 0);

  flights->IconFly(RewardType::Gold, 1, {0, 0}, {200, 400});
  engine.Step(1.0 / 60);
  EXPECT_EQ(flights->flyingCount(), 3);
  RunFor(1.5);
}

TEST_F(CurrencyTest, AnUnpicturedBurstFliesInvisibleIcons) {
  flights->MinIcon = 2;
  flights->MaxIcon = 2;
  flights->IconFly(RewardType::Empty, 2, {0, 0}, {0, 100});
  engine.Step(1.0 / 60);
  int seen = 0;
  for (platform::Image* img : engine.scene().FindObjectsOfType<platform::Image>()) {
    if (!img->gameObject().activeInHierarchy()) continue;
    ++seen;
    EXPECT_TRUE(img->sprite().empty());
    EXPECT_EQ(img->color().a, 0);
  }
  // Proves that the loop met both icons; with no active image its checks would pass untested.
  EXPECT_EQ(seen, 2);
  RunFor(1.5);
}

TEST_F(CurrencyTest, FlightsReuseTheirPooledIcons) {
  gm->AddBall(10, true, "prop", 2);
  RunFor(2);
  ASSERT_EQ(flights->flyingCount(), 0);
  // Counts idle icons too. The first round has filled the pool, so an equal count after three more
  // rounds means that nothing was built anew.
  const size_t built = engine.scene().FindObjectsOfType<platform::Image>(true).size();
  EXPECT_GE(built, 10u);
  for (int round = 0; round < 3; ++round) {
    gm->AddBall(10, true, "prop", 2);
    RunFor(2);
  }
  EXPECT_EQ(engine.scene().FindObjectsOfType<platform::Image>(true).size(), built);
  EXPECT_EQ(PlayerDataManager::Ball(), 40);
}

}  // namespace
}  // namespace Plonq::test
