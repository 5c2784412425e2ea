/*
 * Checks what spatial queries answer about colliders placed in a scene: point and circle overlaps,
 * raycasts, and picking objects under a point. Most tests build shapes around the origin through
 * the fixture, with a centre and a full size, then query at points whose answer follows from
 * simple geometry. Results are turned into object names so that a whole list, order included,
 * compares in one assertion. Two parameterised suites run tables of scales and polygon outlines,
 * and the last test covers queries made while no engine exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/engine/Input.h"
#include "platform/physics/Physics2D.h"

namespace platform::testing {
namespace {

std::vector<std::string> Names(const std::vector<Collider2D*>& list) {
  // Keeps the order and any repeats of the query result, so comparing names also checks sorting
  // and duplicates.
  std::vector<std::string> out;
  for (auto* c : list) out.push_back(c->gameObject().name());
  return out;
}

std::vector<std::string> Names(const std::vector<GameObject*>& list) {
  std::vector<std::string> out;
  for (auto* g : list) out.push_back(g->name());
  return out;
}

using Strings = std::vector<std::string>;

// Lower z lies on top, and at equal z the shape made later wins: -1, then the two at 0 with
// "newer" before "older", then 5.
TEST_F(PhysicsTest, OverlapPointListsTopmostFirst) {
  auto place = [&](const char* name, float z) {
    GameObject* go = Box(name, {0, 0}, {2, 2});
    go->transform().setPosition({0, 0, z});
  };
  place("far", 5);
  place("older", 0);
  place("near", -1);
  place("newer", 0);
  Box("elsewhere", {10, 0}, {2, 2});
  // No step needed: queries see colliders made this frame.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.5f})), (Strings{"near", "newer", "older", "far"}));
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->gameObject().name(), "near");
  // The boxes at the origin end at x = 1 and "elsewhere" starts at x = 9, so x = 5 lies in the
  // gap.
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
}

TEST_F(PhysicsTest, OverlapPointSkipsWhatIsOutOfTheWorldOrMaskedAndKeepsTriggers) {
  Box("inactive", {0, 0}, {2, 2})->SetActive(false);
  Box("disabled", {0, 0}, {2, 2})->GetComponent<Collider2D>()->setEnabled(false);
  Box("masked", {0, 0}, {2, 2})->setLayer(3);
  Box("trigger", {0, 0}, {2, 2}, true);
  Box("plain", {0, 0}, {2, 2});
  // The mask has every bit but 3 set, which drops "masked". The two left share z = 0, so the later
  // "plain" comes first.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, ~(1 << 3))), (Strings{"plain", "trigger"}));
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, 1 << 3)), (Strings{"masked"}));
}

TEST_F(PhysicsTest, OverlapCircleFindsShapesTheCircleTouches) {
  Make("a", {1, 0})->AddComponent<CircleCollider2D>(0.5f);     // 0.5 from the centre to its edge
  Make("b", {0, 2.2f})->AddComponent<CircleCollider2D>(0.5f);  // 1.7 away
  Box("c", {-1.4f, 0}, {1, 1});                                // edge at 0.9
  auto hits = Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f));
  // Sorted because this test checks only which shapes are found, not their order.
  std::sort(hits.begin(), hits.end());
  EXPECT_EQ(hits, (Strings{"a", "c"}));
  // A negative radius finds nothing; it is not read as its absolute value, which would give "a"
  // and "c" again.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1.0f).empty());
}

TEST_F(PhysicsTest, RaycastReportsTheClosestHit) {
  Box("first", {3, 0}, {1, 1});
  Box("second", {6, 0}, {1, 1})->setLayer(2);
  // The direction has length 2, yet the distance below is 2.5 world units (near face at 3 - 0.5),
  // so the vector's length must not scale the result.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "first");
  EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);

  // Only layer 2 is in the mask, so the ray passes "first" and stops at the near face of "second",
  // 6 - 0.5 = 5.5.
  RaycastHit2D through = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1 << 2);
  ASSERT_TRUE(through);
  EXPECT_EQ(through.collider->gameObject().name(), "second");
  EXPECT_NEAR(through.distance, 5.5f, 0.02f);

  // Three misses: the range of 2 ends before the face at 2.5, a zero direction points nowhere, and
  // the boxes lie on the other side of the origin.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // Starting inside a shape, the ray sees the next one.
  RaycastHit2D fromInside = Physics2D::Raycast({3, 0}, {1, 0});
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside.collider->gameObject().name(), "second");
}

// Turned by 45 degrees, the unit square reaches 0.707 along the axes but only 0.5 along the
// diagonals. Both answers would be reversed without the rotation: 0.65 is past the unturned edge
// at 0.5, while (0.45, 0.45) is within the unturned corner.
TEST_F(PhysicsTest, TransformRotationTurnsTheShape) {
  GameObject* diamond = Box("diamond", {0, 0}, {1, 1});
  diamond->transform().setRotation(45);
  auto* c = diamond->GetComponent<Collider2D>();
  EXPECT_TRUE(c->OverlapPoint({0.65f, 0}));
  EXPECT_FALSE(c->OverlapPoint({0.45f, 0.45f}));
}

// One row of the scale table: a unit box, or a circle of radius 0.5, with its own and its parent's
// scale, and one world point on either side of the resulting edge.
struct ScaleCase {
  const char* name;
  bool box;
  Vec3 scale;
  Vec3 parentScale;
  Vec2 inside;
  Vec2 outside;
};

class ScaledShape : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledShape, CoversTheScaledArea) {
  const ScaleCase& c = GetParam();
  GameObject* parent = Make("parent", {0, 0});
  parent->transform().setLocalScale(c.parentScale);
  GameObject* go = Make("shape", {0, 0}, &parent->transform());
  go->transform().setLocalScale(c.scale);
  // The casts give both branches of the conditional one common type, which two unrelated collider
  // pointers lack.
  Collider2D* col = c.box ? static_cast<Collider2D*>(go->AddComponent<BoxCollider2D>(Vec2{1, 1}))
                          : static_cast<Collider2D*>(go->AddComponent<CircleCollider2D>(0.5f));
  EXPECT_TRUE(col->OverlapPoint(c.inside));
  EXPECT_FALSE(col->OverlapPoint(c.outside));
}

// Each pair of points brackets an edge. "CircleStretched" has radius 0.5 * 3 = 1.5 even along the
// unscaled x axis, so 1.4 is in and 1.6 out; "BoxMirrored" has half width 1 despite its negative
// scale.
INSTANTIATE_TEST_SUITE_P(
    Physics, ScaledShape,
    ::testing::Values(ScaleCase{"CircleDoubled", false, {2, 2, 1}, {1, 1, 1}, {0.9f, 0}, {1.1f, 0}},
                      // The larger axis sets the radius.
                      ScaleCase{"CircleStretched", false, {1, 3, 1}, {1, 1, 1}, {1.4f, 0}, {1.6f, 0}},
                      ScaleCase{"CircleUnderScaledParent", false, {1, 1, 1}, {2, 2, 1}, {0.9f, 0}, {1.1f, 0}},
                      ScaleCase{"BoxWide", true, {2, 1, 1}, {1, 1, 1}, {0.9f, 0}, {0, 0.6f}},
                      ScaleCase{"BoxMirrored", true, {-2, 1, 1}, {1, 1, 1}, {-0.9f, 0.4f}, {1.1f, 0}},
                      ScaleCase{"BoxUnderScaledParent", true, {1, 1, 1}, {1, 3, 1}, {0, 1.4f}, {0.6f, 0}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, OffsetShiftsTheShape) {
  auto* c = Make("peg", {1, 1})->AddComponent<CircleCollider2D>(0.25f);
  // Moves the centre to (3, 1); with a radius of 0.25 the object's own position is no longer
  // covered.
  c->setOffset({2, 0});
  EXPECT_TRUE(c->OverlapPoint({3, 1}));
  EXPECT_FALSE(c->OverlapPoint({1, 1}));
}

struct Outline {
  const char* name;
  std::vector<Vec2> points;
  std::vector<Vec2> inside;
  std::vector<Vec2> outside;
};

// Points run counter-clockwise from (r, 0), and the first is not repeated at the end.
std::vector<Vec2> Ring(int n, float r) {
  std::vector<Vec2> out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// Shoelace sum; the modulo joins the last point to the first, and the absolute value makes either
// winding work. For the "Square" outline each edge adds 2, giving 8 / 2 = 4.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return std::fabs(a) / 2;
}

const Outline kOutlines[] = {
    {"Square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{0, 0}, {0.9f, 0.9f}}, {{1.1f, 0}}},
    // An L: the notch at the upper right is outside.
    {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {{0.5f, 1.5f}, {1.5f, 0.5f}}, {{1.5f, 1.5f}}},
    {"LClockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, {{0.5f, 1.5f}}, {{1.5f, 1.5f}}},
    // A comb with straight points on its back.
    {"Comb",
     {{0, 0},
      {1, 0},
      {2, 0},
      {3, 0},
      {3, 2},
      {2.5f, 2},
      {2.5f, 1},
      {2, 1},
      {2, 2},
      {1, 2},
      {1, 1},
      {0.5f, 1},
      {0.5f, 2},
      {0, 2}},
     {{0.25f, 1.5f}, {1.5f, 1.5f}, {2.75f, 1.5f}, {1.5f, 0.5f}},
     {{0.75f, 1.5f}, {2.25f, 1.5f}}},
    {"TwelveSided", Ring(12, 1), {{0, 0}, {0.9f, 0}}, {{0.99f, 0.99f}}},
};

class PolygonOutline : public PhysicsTest, public ::testing::WithParamInterface<Outline> {};

TEST_P(PolygonOutline, CoversExactlyTheOutline) {
  const Outline& o = GetParam();
  auto* poly = Make("poly", {0, 0})->AddComponent<PolygonCollider2D>(o.points);
  for (Vec2 p : o.inside) EXPECT_TRUE(poly->OverlapPoint(p)) << p.x << "," << p.y;
  for (Vec2 p : o.outside) EXPECT_FALSE(poly->OverlapPoint(p)) << p.x << "," << p.y;
  EXPECT_TRUE(warnings.empty());

  // Sample points can miss a sliver, so the triangle areas must also add up to the outline's area:
  // 3 for the L, in both windings.
  auto tris = PolygonCollider2D::Triangulate(o.points);
  float sum = 0;
  for (auto& t : tris) sum += Area({t[0], t[1], t[2]});
  EXPECT_NEAR(sum, Area(o.points), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PolygonOutline, ::testing::ValuesIn(kOutlines),
                         [](const ::testing::TestParamInfo<Outline>& info) {
                           // GoogleTest builds the test's name from this, so names in the table
                           // must be unique and use only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(PolygonTriangulation, DegenerateOutlinesYieldWhatTheyCan) {
  EXPECT_TRUE(PolygonCollider2D::Triangulate({}).empty());
  EXPECT_TRUE(PolygonCollider2D::Triangulate({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(PolygonCollider2D::Triangulate({{0, 0}, {1, 0}, {2, 0}}).empty());
  // A repeated closing point counts once.
  EXPECT_EQ(PolygonCollider2D::Triangulate({{0, 0}, {1, 0}, {0, 1}, {0, 0}}).size(), 1u);
  // A bow tie crosses itself: no crash, and nothing larger than the outline's extent.
  auto bow = PolygonCollider2D::Triangulate({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  // Four points can give at most 4 - 2 = 2 triangles.
  EXPECT_LE(bow.size(), 2u);
}

TEST_F(PhysicsTest, WorldPickerReturnsObjectsUnderThePointTopmostFirst) {
  GameObject* back = Box("back", {0, 0}, {4, 4});
  back->transform().setPosition({0, 0, 2});
  GameObject* both = Box("both", {0, 0}, {1, 1});
  both->AddComponent<CircleCollider2D>(0.5f);  // two colliders, one object
  Box("front", {0, 0}, {1, 1}, true)->transform().setPosition({0, 0, -1});
  Box("aside", {5, 0}, {1, 1});

  // "both" must appear once although two of its colliders cover the point, and the trigger "front"
  // counts as well.
  EXPECT_EQ(Names(WorldPicker::Pick({0.1f, 0.1f})), (Strings{"front", "both", "back"}));
  EXPECT_EQ(Names(WorldPicker::Pick({1.5f, 0})), (Strings{"back"}));
  EXPECT_TRUE(WorldPicker::Pick({9, 9}).empty());
}

TEST_F(PhysicsTest, WorldPickerFollowsTheCurrentEngine) {
  Box("mine", {0, 0}, {1, 1});
  world();
  {
    // While it lives, this engine is the current one, so "mine" is out of reach; when the block
    // ends, picking goes back to the fixture's engine.
    Engine inner;
    EXPECT_TRUE(WorldPicker::Pick({0, 0}).empty());
    GameObject* theirs = inner.scene().CreateObject("theirs");
    theirs->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Names(WorldPicker::Pick({0, 0})), (Strings{"theirs"}));
  }
  EXPECT_EQ(Names(WorldPicker::Pick({0, 0})), (Strings{"mine"}));
}

TEST(Physics2DWithoutEngine, QueriesAreEmpty) {
  // Uses no fixture, since an engine alive here would make the empty results below meaningless.
  ASSERT_EQ(Engine::Current(), nullptr);
  // Silences the log during these calls; the previous sink is put back at the end so later tests
  // log as before.
  auto previous = Log::SetSink([](Log::Level, std::string_view) {});
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_TRUE(WorldPicker::Pick({0, 0}).empty());
  Log::SetSink(previous);
}

}  // namespace
}  // namespace platform::testing
