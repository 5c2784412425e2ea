/*
 * Checks rigidbodies against results that can be worked out by hand: tests build objects with the
 * fixture, change them through components or transforms, advance the world and compare poses,
 * velocities, queries or events. Poses travel both ways, as a step writes a dynamic body's pose to
 * its transform, and a transform moved by a test moves its body at the next step. FixedSteps
 * counts physics steps, which gives DropAfter an exact number to work with. Step serves where a
 * scene has to run on until something has landed or settled. The parameterised suites run one
 * procedure over named cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "physics_fixture.h"
#include "platform/physics/Physics2D.h"

namespace platform::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Drop of a body starting at rest after n fixed steps under gravity g (the
// integrator adds velocity before moving).
float DropAfter(int steps, float g = 9.81f) {
  float dt = Time::fixedDeltaTime();
  // After step k the speed is g*dt*k and that step moves g*dt*dt*k, so n steps sum to
  // g*dt*dt*n*(n+1)/2. With dt = 0.02, 50 steps give 9.81 * 0.0004 * 1275 = 5.003 m, where the
  // continuous formula would give 4.905 m.
  return g * dt * dt * static_cast<float>(steps) * static_cast<float>(steps + 1) / 2.0f;
}

TEST_F(PhysicsTest, DynamicBodyFallsAndItsPoseIsWrittenToTheTransform) {
  GameObject* ball = Ball("ball", {1, 10});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
  FixedSteps(50);
  Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.y, 10.0f - DropAfter(50), 1e-3f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  // Compared exactly, since the transform should hold the body's own numbers and not a recomputed
  // value.
  EXPECT_EQ(p.xy(), rb->position());
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, SpinIsWrittenToTheTransformRotation) {
  world().setGravity({0, 0});
  GameObject* ball = Ball("ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  // Any drag would slow the spin and leave it short of 90 degrees after one second.
  rb->setAngularDrag(0);
  rb->setAngularVelocity(90);
  FixedSteps(50);
  EXPECT_NEAR(ball->transform().rotation(), 90.0f, 0.01f);
  EXPECT_NEAR(rb->rotation(), 90.0f, 0.01f);
  EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
}

// The parent is turned by 90 degrees, so a fall along world -y is a move along the ball's local
// -x. A world pose stored as a local one would send the ball sideways or to another place
// altogether.
TEST_F(PhysicsTest, ChildBodyPoseIsWrittenInItsParentsSpace) {
  GameObject* holder = Make("holder", {5, 0});
  holder->transform().setLocalRotation(90);
  GameObject* ball = Ball("ball", {5, 10}, &holder->transform());
  FixedSteps(25);
  EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 10.0f - DropAfter(25), 1e-3f);
  // It keeps the world rotation it started with, the parent's.
  EXPECT_NEAR(ball->transform().rotation(), 90.0f, 1e-3f);
  // The world rotation of 90 comes wholly from the parent, so the local part has to stay zero.
  EXPECT_NEAR(ball->transform().localRotation(), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicFreezesTheBodyAndDynamicResumesFromRest) {
  GameObject* ball = Ball("ball", {0, 10});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->setAngularVelocity(45);
  FixedSteps(25);
  // Makes sure there is real motion to lose. Half a second of falling gives about -4.9 m/s.
  ASSERT_LT(rb->velocity().y, -3.0f);

  rb->setBodyType(RigidbodyType2D::Kinematic);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  EXPECT_EQ(rb->angularVelocity(), 0.0f);
  // Forces, impulses and torques on a kinematic body must be dropped, not stored. A stored one
  // would show up in the velocities checked below or after the switch back to dynamic.
  rb->AddForce({0, 50}, ForceMode2D::Impulse);
  rb->AddForce({10, 0});
  rb->AddTorque(5, ForceMode2D::Impulse);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  EXPECT_EQ(rb->angularVelocity(), 0.0f);
  Vec3 frozen = ball->transform().position();
  float turned = ball->transform().rotation();
  FixedSteps(30);
  EXPECT_EQ(ball->transform().position(), frozen);
  EXPECT_EQ(ball->transform().rotation(), turned);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));

  rb->setIsKinematic(false);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  FixedSteps(10);
  // The fall starts from zero speed again, so ten steps drop it only 9.81 * 0.0004 * 55 = 0.216 m.
  // Had the old -4.9 m/s come back, it would have fallen about a metre further.
  EXPECT_NEAR(ball->transform().position().y, frozen.y - DropAfter(10), 1e-3f);
}

TEST_F(PhysicsTest, BodyMadeKinematicBeforeItWakesStaysPut) {
  GameObject* ball = nullptr;
  {
    // While the scope is open the ball has not woken, so the body type and the impulse are both
    // set before it takes part in the world. Neither the impulse nor gravity may move it
    // afterwards.
    Scene::BuildScope build(scene());
    ball = Ball("ball", {0, 3});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->setIsKinematic(true);
    rb->AddForce({0, 100}, ForceMode2D::Impulse);
  }
  FixedSteps(20);
  EXPECT_EQ(ball->transform().position(), Vec3(0, 3, 0));
}

TEST_F(PhysicsTest, KinematicBodiesDoNotTouchStaticOnes) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  // The ball's radius is 0.25, so it spans y 0.05 to 0.55 while the ground's top is at 0.5.
  GameObject* ball = Ball("ball", {0, 0.3f});  // overlapping the ground
  ball->GetComponent<Rigidbody2D>()->setIsKinematic(true);
  FixedSteps(10);
  EXPECT_TRUE(events.empty());
}

// A transform moved by game code moves the body it drives.
class MovedTransform : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a bare static collider and once with a kinematic rigidbody. The shelf first
// settles at x = 10, so the empty query there after the move proves that the old shape is gone and
// not merely that a new one appeared.
TEST_P(MovedTransform, BodyFollowsAndBallsLandOnIt) {
  bool kinematic = GetParam();
  GameObject* shelf = Box("shelf", {10, 0}, {2, 0.5f});
  if (kinematic) shelf->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  FixedSteps(2);
  ASSERT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);

  shelf->transform().setPosition({0, 0, 0});
  FixedSteps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), shelf->GetComponent<Collider2D>());

  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(120);
  // Exactly one enter: landing and then resting must not be reported as repeated contacts.
  EXPECT_EQ(Count("CollisionEnter", "ball", "shelf"), 1);
  // The shelf's top is at 0.25 and the ball's radius is 0.25, so its centre rests at 0.5.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  // The shelf's pose comes from its transform, so being landed on must leave that untouched.
  EXPECT_EQ(shelf->transform().position(), Vec3(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedTransform, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Kinematic") : std::string("Static");
                         });

// Only the parent's transform is set here. The peg's local position stays the same, yet its shape
// must move from (3, 0) to (3, 4).
TEST_F(PhysicsTest, MovingAParentMovesAStaticChildCollider) {
  GameObject* rack = Make("rack", {0, 0});
  GameObject* peg = Make("peg", {3, 0}, &rack->transform());
  peg->AddComponent<CircleCollider2D>(0.5f);
  FixedSteps(1);
  ASSERT_NE(Physics2D::OverlapPoint({3, 0}), nullptr);
  rack->transform().setPosition({0, 4, 0});
  FixedSteps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({3, 4}), nullptr);
}

class GravityScale : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScale, ScalesTheFall) {
  float scale = GetParam();
  GameObject* ball = Ball("ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->setGravityScale(scale);
  FixedSteps(50);
  // The scale multiplies gravity directly. At 0 the ball stays at 0, and at -1 it rises by 5.003 m
  // in 50 steps.
  EXPECT_NEAR(ball->transform().position().y, -DropAfter(50, 9.81f * scale), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, GravityScale, ::testing::Values(0.0f, 1.0f, 2.5f, -1.0f));

TEST_F(PhysicsTest, WithoutGravityAVelocityCarriesOnUnchanged) {
  GameObject* ball = Ball("ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  rb->setVelocity({1, 0});
  FixedSteps(50);
  EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-4f);
  EXPECT_EQ(ball->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, ChangedGravityWakesRestingBodies) {
  Box("ground", {0, 0}, {40, 1});
  GameObject* ball = Ball("ball", {0, 1});
  Step(200);  // lands and falls asleep
  // The ball must really be asleep, or the test would pass without anything having been woken.
  ASSERT_FALSE(ball->GetComponent<Rigidbody2D>()->isAwake());
  Physics2D::setGravity({5, 0});
  EXPECT_EQ(Physics2D::gravity(), Vec2(5, 0));
  // Under 5 m/s² sideways, 20 steps give 5 * 0.0004 * 210 = 0.42 m. A body left asleep would stay
  // at 0.
  FixedSteps(20);
  // Nothing presses it to the ground any more, so it slides without friction.
  EXPECT_NEAR(ball->transform().position().x, DropAfter(20, 5), 1e-3f);
}

// The ways of taking a body out of the world, and of putting it back.
struct OutCase {
  const char* name;
  // Called with false to take the body out and later with true to bring it back.
  std::function<void(GameObject*, bool on)> set;
};

class BodyOutOfWorld : public PhysicsTest, public ::testing::WithParamInterface<OutCase> {};

TEST_P(BodyOutOfWorld, StopsMovingAndComesBack) {
  GameObject* ball = Ball("ball", {0, 10});
  FixedSteps(10);
  ASSERT_EQ(world().bodyCount(), 1);
  GetParam().set(ball, false);
  EXPECT_EQ(world().bodyCount(), 0);
  // Queries must miss it as well, although its transform still stands at this point.
  EXPECT_EQ(Physics2D::OverlapPoint(ball->transform().position().xy()), nullptr);
  Vec3 held = ball->transform().position();
  FixedSteps(20);
  EXPECT_EQ(ball->transform().position(), held);

  // Moved while away: it comes back where its transform is.
  ball->transform().setPosition({3, 20, 0});
  GetParam().set(ball, true);
  FixedSteps(10);
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_FLOAT_EQ(ball->transform().position().x, 3.0f);
  // Below 20 shows that it is falling again, and that it started from the new place and not from
  // the held one near 10.
  EXPECT_LT(ball->transform().position().y, 20.0f);
}

// Switching off the only collider is one of the cases: a rigidbody left without a shape is
// expected to drop out of the body count and to stop falling.
INSTANTIATE_TEST_SUITE_P(
    Physics, BodyOutOfWorld,
    ::testing::Values(
        OutCase{"Deactivated", [](GameObject* go, bool on) { go->SetActive(on); }},
        OutCase{"RigidbodyDisabled",
                [](GameObject* go, bool on) { go->GetComponent<Rigidbody2D>()->setEnabled(on); }},
        OutCase{"NotSimulated",
                [](GameObject* go, bool on) { go->GetComponent<Rigidbody2D>()->setSimulated(on); }},
        OutCase{"NoShape", [](GameObject* go, bool on) { go->GetComponent<Collider2D>()->setEnabled(on); }}),
    [](const ::testing::TestParamInfo<OutCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RigidbodyAddedLaterTakesOverTheColliderAndLeavesItStaticWhenDestroyed) {
  GameObject* crate = Box("crate", {0, 5}, {1, 1});
  FixedSteps(5);
  // Without a rigidbody the collider is static, so gravity leaves it exactly where it was.
  EXPECT_EQ(crate->transform().position().y, 5.0f);

  auto* rb = crate->AddComponent<Rigidbody2D>();
  FixedSteps(25);
  EXPECT_NEAR(crate->transform().position().y, 5.0f - DropAfter(25), 1e-3f);
  EXPECT_EQ(crate->GetComponent<Collider2D>()->attachedRigidbody(), rb);

  scene().Destroy(rb);
  Step(1);
  // Read only after a step has gone by since the destruction. From here on the height must not
  // change at all.
  float y = crate->transform().position().y;
  FixedSteps(25);
  EXPECT_EQ(crate->transform().position().y, y);
  EXPECT_EQ(crate->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(crate->GetComponent<Collider2D>()->shapeCount(), 1);
  // The collider alone still counts as one body, now a static one.
  EXPECT_EQ(world().bodyCount(), 1);
}

struct MassCase {
  const char* name;
  float mass;
  bool autoMass;
  float density;
  float expectedMass;
};

class Mass : public PhysicsTest, public ::testing::WithParamInterface<MassCase> {};

// An impulse J changes the speed by J/m at once, so both values can be read without a step. Mass 4
// gives 2/4 = 0.5 m/s. With automatic mass, density 2 gives 2 * pi * 0.0625 = 0.393, hence about
// 5.09 m/s, and the mass set by hand is ignored.
TEST_P(Mass, DecidesWhatAnImpulseDoes) {
  const MassCase& c = GetParam();
  world().setGravity({0, 0});
  GameObject* ball = Ball("ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  ball->GetComponent<Collider2D>()->setDensity(c.density);
  rb->setMass(c.mass);
  rb->setUseAutoMass(c.autoMass);
  // Applied in the frame the body was made, before any step.
  rb->AddForce({2, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->mass(), c.expectedMass, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 2.0f / c.expectedMass, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Mass,
                         ::testing::Values(MassCase{"Default", 1, false, 1, 1},
                                           MassCase{"Set", 4, false, 1, 4},
                                           MassCase{"SetIgnoresDensity", 0.5f, false, 10, 0.5f},
                                           // Density times the area of the 0.25 circle.
                                           MassCase{"FromDensity", 1, true, 2, 2 * kPi * 0.0625f}),
                         [](const ::testing::TestParamInfo<MassCase>& info) {
                           return std::string(info.param.name);
                         });

// Adds a force on every fixed step, the way a pushing area does.
class Pusher : public Behaviour {
 public:
  Vec2 force;
  void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce(force); }
};

TEST_F(PhysicsTest, ForceAppliedEachStepAccelerates) {
  world().setGravity({0, 0});
  GameObject* ball = Ball("ball", {0, 0});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  rb->setMass(2);
  ball->AddComponent<Pusher>()->force = {4, 0};
  FixedSteps(50);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);  // F/m * t
}

TEST_F(PhysicsTest, MovePositionSweepsKinematicAndPlacesDynamic) {
  world().setGravity({0, 0});
  GameObject* slider = Ball("slider", {0, 0});
  auto* k = slider->GetComponent<Rigidbody2D>();
  k->setIsKinematic(true);
  GameObject* ball = Ball("ball", {0, 5});
  auto* d = ball->GetComponent<Rigidbody2D>();
  // One step first, so that both bodies are in the world at their start before they are told to
  // move.
  FixedSteps(1);
  k->MovePosition({1, 0});
  d->MovePosition({-2, 5});
  FixedSteps(1);
  EXPECT_NEAR(slider->transform().position().x, 1.0f, 1e-4f);
  // The sweep covers 1 m in a single step, but no velocity may remain from it. Otherwise the five
  // steps below would carry the slider far past x = 1.
  EXPECT_EQ(k->velocity(), Vec2(0, 0));
  EXPECT_NEAR(ball->transform().position().x, -2.0f, 1e-4f);
  FixedSteps(5);
  EXPECT_NEAR(slider->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, FixedRotationKeepsAnOffCentreHitFromTurningTheBody) {
  Box("ground", {0, 0}, {4, 1});
  GameObject* plank = Make("plank", {0, 3});
  // Tilted so that one end meets the ground first. That hit is off centre and would turn a body
  // that is free to rotate.
  plank->transform().setRotation(30);
  auto* rb = plank->AddComponent<Rigidbody2D>();
  plank->AddComponent<BoxCollider2D>(Vec2{2, 0.2f});
  rb->setFreezeRotation(true);
  Step(120);
  EXPECT_NEAR(plank->transform().rotation(), 30.0f, 1e-3f);
}

struct BadInput {
  const char* name;
  std::function<void(PhysicsTest&, GameObject* ball, GameObject* box)> act;
  // Whether the act must leave a warning. The test compares in both directions, so an unexpected
  // warning fails as well as a missing one.
  bool warns;
};

class BadInputIsHarmless : public PhysicsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputIsHarmless, LogsAtMostAndKeepsStepping) {
  Box("ground", {0, -5}, {10, 1});
  GameObject* ball = Ball("ball", {0, 2});
  GameObject* box = Box("box", {3, 0}, {1, 1});
  Step(2);
  // Drops what the setup may have logged, so that only the act and the steps after it count.
  warnings.clear();
  GetParam().act(*this, ball, box);
  // Warnings are judged after stepping, because some input, such as a transform, may be looked at
  // only during a step.
  Step(60);
  EXPECT_EQ(!warnings.empty(), GetParam().warns) << (warnings.empty() ? "" : warnings.front());
  // A NaN that entered the simulation would spread to the ball's position, which no later step
  // could repair.
  Vec3 p = ball->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, BadInputIsHarmless,
    ::testing::Values(
        BadInput{"NaNVelocity",
                 [](PhysicsTest&, GameObject* b, GameObject*) {
                   b->GetComponent<Rigidbody2D>()->setVelocity({kNaN, 0});
                 },
                 true},
        BadInput{"InfiniteForce",
                 [](PhysicsTest&, GameObject* b, GameObject*) {
                   b->GetComponent<Rigidbody2D>()->AddForce({0, kInf}, ForceMode2D::Impulse);
                 },
                 true},
        BadInput{"NaNMove",
                 [](PhysicsTest&, GameObject* b, GameObject*) {
                   b->GetComponent<Rigidbody2D>()->MovePosition({kNaN, kNaN});
                 },
                 true},
        BadInput{"NaNTransformOfStatic",
                 [](PhysicsTest&, GameObject*, GameObject* x) {
                   x->transform().setPosition({kNaN, 0, 0});
                 },
                 true},
        BadInput{"ZeroMass",
                 [](PhysicsTest&, GameObject* b, GameObject*) { b->GetComponent<Rigidbody2D>()->setMass(0); },
                 true},
        BadInput{"NegativeRadius",
                 [](PhysicsTest&, GameObject* b, GameObject*) {
                   b->GetComponent<CircleCollider2D>()->setRadius(-1);
                 },
                 true},
        BadInput{"ZeroSizeBox",
                 [](PhysicsTest&, GameObject*, GameObject* x) {
                   x->GetComponent<BoxCollider2D>()->setSize({0, 0});
                 },
                 true},
        BadInput{"TwoPointPolygon",
                 [](PhysicsTest& t, GameObject*, GameObject*) {
                   t.Make("poly", {0, 0})->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}});
                 },
                 true},
        BadInput{"CollinearPolygon",
                 [](PhysicsTest& t, GameObject*, GameObject*) {
                   t.Make("poly", {0, 0})
                       ->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}});
                 },
                 true},
        BadInput{"NaNPolygon",
                 [](PhysicsTest& t, GameObject*, GameObject*) {
                   t.Make("poly", {0, 0})
                       ->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {kNaN, 0}, {1, 1}});
                 },
                 true},
        BadInput{"ScaledToNothing",
                 [](PhysicsTest&, GameObject* b, GameObject* x) {
                   // Scaling to zero is accepted input: the shapes vanish without a warning, so
                   // this is the one case that expects silence.
                   b->transform().setLocalScale({0, 0, 1});
                   x->transform().setLocalScale({0, 0, 1});
                 },
                 false},
        BadInput{"NaNGravity",
                 [](PhysicsTest&, GameObject*, GameObject*) {
                   Physics2D::setGravity({kNaN, 0});
                 },
                 true}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// At zero scale the collider stays on its object but has no shape in the world, and a normal scale
// has to build it again. The point at 0.45 lies just inside the 0.5 radius, so a shape that came
// back too small would miss it.
TEST_F(PhysicsTest, ShapesFollowScaleBackAndForth) {
  GameObject* peg = Make("peg", {0, 0});
  auto* circle = peg->AddComponent<CircleCollider2D>(0.5f);
  FixedSteps(1);
  ASSERT_EQ(circle->shapeCount(), 1);
  peg->transform().setLocalScale({0, 0, 1});
  FixedSteps(1);
  EXPECT_EQ(circle->shapeCount(), 0);
  EXPECT_FALSE(circle->OverlapPoint({0, 0}));
  peg->transform().setLocalScale({1, 1, 1});
  FixedSteps(1);
  EXPECT_EQ(circle->shapeCount(), 1);
  EXPECT_TRUE(circle->OverlapPoint({0.45f, 0}));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace platform::testing
