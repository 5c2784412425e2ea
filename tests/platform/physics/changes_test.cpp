// A step looks only at bodies whose transforms told of a change. Whatever the change, and wherever
// it is made up the parents, the shapes in the world after the step must be where the transforms
// now put them, exactly as if every body had been checked.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/Physics2D.h"

namespace platform::testing {
namespace {

// Where a circle collider's shape must be, read from its transform alone.
struct Disc {
  Vec2 center;
  float radius;
};

// The pairs (a, b) and (c, d) are the transformed x and y axes, so their lengths are the scale
// along each. A circle cannot become an ellipse, so the larger one counts: under a scale of (0.5,
// 2) a radius of 0.4 becomes 0.8. The offset goes through the whole matrix and turns and scales
// with it.
Disc Expected(const CircleCollider2D& c) {
  const Transform& t = c.transform();
  const Affine2 w = t.localToWorld();
  const float sx = std::hypot(w.a, w.b), sy = std::hypot(w.c, w.d);
  return {w.Apply(c.offset()), c.radius() * std::max(sx, sy)};
}

// The shape in the world covers the expected disc and nothing around it.
void ExpectShapeFollows(const CircleCollider2D& c, const std::string& what) {
  SCOPED_TRACE(what + ", " + c.gameObject().name());
  const Disc d = Expected(c);
  // Guards the check itself, as on a disc near zero size the rings below would prove nothing.
  ASSERT_GT(d.radius, 0.05f);
  EXPECT_TRUE(c.OverlapPoint(d.center));
  for (int i = 0; i < 8; ++i) {
    // Eighths of a full turn, 0.785398 being pi/4. For a radius of 0.6 the points lie at 0.54 and
    // 0.66, so a shape that is displaced, too small or too large by more than a tenth fails in
    // some direction.
    const float a = static_cast<float>(i) * 0.785398f;
    const Vec2 dir{std::cos(a), std::sin(a)};
    EXPECT_TRUE(c.OverlapPoint(d.center + dir * (d.radius * 0.9f))) << "inside at " << i;
    EXPECT_FALSE(c.OverlapPoint(d.center + dir * (d.radius * 1.1f))) << "outside at " << i;
  }
}

// A static shape three parents deep, a body with a shape on a child, and a spare parent.
struct Rig {
  GameObject* root;
  GameObject* mid;
  GameObject* peg;  // its own static body
  CircleCollider2D* pegShape;
  GameObject* body;  // a rigidbody that does not fall
  // It has no rigidbody of its own, so its shape belongs to the body's and moves with it.
  GameObject* arm;   // a child shape of it
  CircleCollider2D* armShape;
  GameObject* other;
};

struct Change {
  const char* name;
  // Gets the fixture as well as the rig, so a case can step or destroy things between its changes.
  std::function<void(PhysicsTest&, Rig&)> apply;
};

class Changes : public PhysicsTest, public ::testing::WithParamInterface<Change> {
 protected:
  // Rotations and scales sit on several levels of the parents, so a pose worked out from the wrong
  // parent, or with one left out, lands visibly elsewhere. The peg starts with a world radius of
  // 0.4 * 1.5 = 0.6.
  Rig Build() {
    Rig r{};
    r.root = Make("root", {1, 2});
    r.root->transform().setLocalRotation(20);
    r.mid = Make("mid", {0, 0}, &r.root->transform());
    r.mid->transform().setLocalPosition({0.5f, -0.5f, 0});
    r.mid->transform().setLocalScale({1.5f, 1.5f, 1});
    r.peg = Make("peg", {0, 0}, &r.mid->transform());
    r.peg->transform().setLocalPosition({1, 0, 0});
    r.pegShape = r.peg->AddComponent<CircleCollider2D>(0.4f);
    // Drifts and turns slowly, so the world writes its pose back every step.
    r.body = Make("body", {-6, 0});
    auto* rb = r.body->AddComponent<Rigidbody2D>();
    // With gravity on, the body would fall away. Without it the motion is small, but its transform
    // still changes every step, and a change made by the test has to be told apart from that.
    rb->setGravityScale(0);
    rb->setVelocity({0.3f, 0.1f});
    rb->setAngularVelocity(10);
    r.arm = Make("arm", {0, 0}, &r.body->transform());
    r.arm->transform().setLocalPosition({1.5f, 0, 0});
    r.armShape = r.arm->AddComponent<CircleCollider2D>(0.3f);
    r.other = Make("other", {8, -3});
    r.other->transform().setLocalRotation(-35);
    r.other->transform().setLocalScale({0.5f, 0.5f, 1});
    return r;
  }
};

// Checks the shapes before the change, one step after it, and after two further rounds of moves.
// The expected discs are read from the transforms after each step, so the body's own drift is
// already included.
TEST_P(Changes, ReachTheShapesAtTheNextStep) {
  Rig r = Build();
  FixedSteps(2);
  ExpectShapeFollows(*r.pegShape, "before");
  ExpectShapeFollows(*r.armShape, "before");
  GetParam().apply(*this, r);
  // A single step only: a change that arrived a step late would fail here.
  FixedSteps(1);
  ExpectShapeFollows(*r.pegShape, "after");
  ExpectShapeFollows(*r.armShape, "after");
  // Later changes are heard too, on the shapes' own transforms as on their parents'.
  r.root->transform().setLocalPosition(r.root->transform().localPosition() + Vec3{0.25f, 0, 0});
  // The arm moves relative to its body, so its shape has to be placed anew on a body that is
  // itself moving.
  r.arm->transform().setLocalPosition(r.arm->transform().localPosition() + Vec3{0, 0.25f, 0});
  FixedSteps(1);
  ExpectShapeFollows(*r.pegShape, "later");
  ExpectShapeFollows(*r.armShape, "later");
  // This round swaps the levels: the peg's own transform moves in place of its root, and the body
  // moves in place of its arm.
  r.peg->transform().setLocalPosition(r.peg->transform().localPosition() + Vec3{0, -0.5f, 0});
  r.body->transform().setLocalPosition(r.body->transform().localPosition() + Vec3{0.5f, 0, 0});
  FixedSteps(1);
  ExpectShapeFollows(*r.pegShape, "last");
  ExpectShapeFollows(*r.armShape, "last");
  EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Changes,
    ::testing::Values(
        Change{"Nothing", [](PhysicsTest&, Rig&) {}},
        Change{"RootMoved", [](PhysicsTest&, Rig& r) { r.root->transform().setLocalPosition({-2, 5, 0}); }},
        Change{"RootTurned", [](PhysicsTest&, Rig& r) { r.root->transform().setLocalRotation(135); }},
        Change{"MiddleScaled", [](PhysicsTest&, Rig& r) { r.mid->transform().setLocalScale({0.5f, 2, 1}); }},
        Change{"PegPlacedInWorldSpace", [](PhysicsTest&, Rig& r) { r.peg->transform().setPosition({4, 4, 0}); }},
        Change{"PegScaled", [](PhysicsTest&, Rig& r) { r.peg->transform().setLocalScale({2, 2, 1}); }},
        Change{"PegRadius", [](PhysicsTest&, Rig& r) { r.pegShape->setRadius(0.7f); }},
        Change{"PegUnderAnotherParent",
               [](PhysicsTest&, Rig& r) { r.peg->transform().SetParent(&r.other->transform(), false); }},
        Change{"MiddleUnderAnotherParentKeepingItsPlace",
               [](PhysicsTest&, Rig& r) { r.mid->transform().SetParent(&r.other->transform(), true); }},
        Change{"NewParentMovedAfterAReparenting",
               [](PhysicsTest&, Rig& r) {
                 // The second change is made on the new parent, so it arrives only if the peg now
                 // depends on that one and no longer on the middle object.
                 r.peg->transform().SetParent(&r.other->transform(), true);
                 r.other->transform().setLocalPosition({-1, -7, 0});
               }},
        Change{"PegMadeARoot", [](PhysicsTest&, Rig& r) { r.peg->transform().SetParent(nullptr, false); }},
        Change{"PoseReadBetweenTwoChanges",
               [](PhysicsTest&, Rig& r) {
                 r.mid->transform().setLocalPosition({2, 2, 0});
                 (void)r.peg->transform().position();
                 (void)r.peg->transform().localToWorld();
                 // The reads just above may refresh values kept from the first change. This later
                 // change, made higher up, must still be noticed.
                 r.root->transform().setLocalRotation(-60);
               }},
        Change{"VersionReadBetweenTwoChanges",
               [](PhysicsTest&, Rig& r) {
                 r.root->transform().setLocalPosition({3, 0, 0});
                 (void)r.peg->transform().version();
                 // The same for reading the version: asking for it must not use up the news of a
                 // change still to come.
                 r.mid->transform().setLocalScale({3, 3, 1});
               }},
        Change{"MovedWhileInactive",
               [](PhysicsTest& t, Rig& r) {
                 r.mid->SetActive(false);
                 r.body->SetActive(false);
                 // A step passes with both branches switched off, and another after the moves, so
                 // the moves happen while the shapes are out of the world. On return they must
                 // take the new places.
                 t.FixedSteps(1);
                 r.root->transform().setLocalPosition({0, -4, 0});
                 r.body->transform().setLocalPosition({-8, 3, 0});
                 t.FixedSteps(1);
                 r.mid->SetActive(true);
                 r.body->SetActive(true);
               }},
        Change{"ColliderOffMovedOn",
               [](PhysicsTest&, Rig& r) {
                 r.pegShape->setEnabled(false);
                 r.peg->transform().setLocalPosition({-1, 1, 0});
                 // Off and on again with no step between, so the next step finds an enabled
                 // collider that has moved.
                 r.pegShape->setEnabled(true);
               }},
        Change{"SecondShapeOnThePegDestroyed",
               [](PhysicsTest& t, Rig& r) {
                 auto* spare = r.peg->AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
                 t.FixedSteps(1);
                 // The peg loses one of its two shapes. The circle that remains must still follow
                 // when the root moves, so the cleanup for the box must not cut it off.
                 t.scene().Destroy(spare);
                 t.FixedSteps(1);
                 r.root->transform().setLocalPosition({5, 1, 0});
               }},
        Change{"BodyPlacedByGameCode", [](PhysicsTest&, Rig& r) { r.body->transform().setPosition({-3, 4, 0}); }},
        Change{"BodyTurnedByGameCode", [](PhysicsTest&, Rig& r) { r.body->transform().setLocalRotation(90); }},
        Change{"ArmMovedOnItsBody", [](PhysicsTest&, Rig& r) { r.arm->transform().setLocalPosition({0, 2, 0}); }},
        Change{"ArmScaled", [](PhysicsTest&, Rig& r) { r.arm->transform().setLocalScale({0.5f, 0.5f, 1}); }},
        Change{"ArmMovedOffItsBody",
               [](PhysicsTest&, Rig& r) { r.arm->transform().SetParent(&r.mid->transform(), false); }},
        Change{"RigidbodyDestroyedThenMoved",
               [](PhysicsTest& t, Rig& r) {
                 t.scene().Destroy(r.body->GetComponent<Rigidbody2D>());
                 t.FixedSteps(1);
                 // The arm's shape has outlived its rigidbody. The body object is now only a
                 // parent, and moving it must still carry the arm's shape along.
                 r.body->transform().setLocalPosition({-6, -5, 0});
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A layer is a plain value, not a transform change: a step still sees it.
TEST_F(PhysicsTest, ANewLayerReachesQueriesAtTheNextStepWithoutAMove) {
  GameObject* peg = Make("peg", {0, 0});
  peg->AddComponent<CircleCollider2D>(0.5f);
  FixedSteps(2);
  // A mask has one bit for each layer, and this miss shows that the peg does not start on layer 5.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), nullptr);
  peg->setLayer(5);
  FixedSteps(1);
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}, 1 << 5), nullptr);
  // The old layer has to be replaced: a shape that answered to both masks would pass the check
  // above and fail here.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 0), nullptr);
}

}  // namespace
}  // namespace platform::testing
