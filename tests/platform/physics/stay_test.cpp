// What a push area that acts on stay needs: a stay call on every physics step for each shape inside
// a trigger, none once the area is switched off, a force that reaches only the tagged bodies, and a
// point ray at the pointer that finds the topmost shape.
#include "platform/physics/Physics2D.h"
#include "tests/platform/physics/physics_fixture.h"

namespace platform::testing {
namespace {

class TagPusher : public Behaviour {
 public:
  Vec2 force{0, 0};
  int stays = 0;
  void OnTriggerStay2D(Collider2D& other) override {
    ++stays;
    if (!other.gameObject().CompareTag("niudan")) return;
    if (Rigidbody2D* rb = other.attachedRigidbody()) rb->AddForce(force);
  }
};

TEST_F(PhysicsTest, AStayAreaPushesOnlyTaggedBodiesAndStopsWhenSwitchedOff) {
  world().setGravity({0, 0});
  GameObject* area = Box("area", {0, 0}, {6, 6}, true);
  auto* pusher = area->AddComponent<TagPusher>();
  pusher->force = {3, 4};
  GameObject* tagged = Ball("capsule", {-1, 0});
  tagged->setTag("niudan");
  GameObject* plain = Ball("plain", {1, 0});

  FixedSteps(1);  // the first step only finds the shapes inside
  const int first = pusher->stays;
  FixedSteps(10);
  EXPECT_EQ(pusher->stays - first, 20) << "one stay per shape and step";
  const Vec2 v = tagged->GetComponent<Rigidbody2D>()->velocity();
  EXPECT_GT(v.x, 0);
  EXPECT_NEAR(v.y / v.x, 4.0f / 3.0f, 0.01f) << "pushed along the force";
  EXPECT_FLOAT_EQ(plain->GetComponent<Rigidbody2D>()->velocity().x, 0);
  EXPECT_FLOAT_EQ(plain->GetComponent<Rigidbody2D>()->velocity().y, 0);

  area->SetActive(false);
  const int before = pusher->stays;
  FixedSteps(1);  // the push of the last stay still lands in the next step
  const Vec2 held = tagged->GetComponent<Rigidbody2D>()->velocity();
  FixedSteps(10);
  EXPECT_EQ(pusher->stays, before);
  EXPECT_FLOAT_EQ(tagged->GetComponent<Rigidbody2D>()->velocity().x, held.x);
}

// Behaviours with no contact handler of their own; deliveries to them are skipped once that is known.
class Deaf : public Behaviour {};

// Who hears a pair is looked up again when the objects' components change: a handler added, or
// enabled, while the shapes go on touching hears them from the next step on, beside deaf ones.
TEST_F(PhysicsTest, AStayHandlerAddedWhileShapesTouchHearsTheNextSteps) {
  world().setGravity({0, 0});
  GameObject* area = Box("area", {0, 0}, {6, 6}, true);
  area->AddComponent<Deaf>();
  GameObject* ball = Ball("ball", {1, 0});
  ball->AddComponent<Deaf>();
  FixedSteps(5);
  auto* late = area->AddComponent<TagPusher>();
  FixedSteps(3);
  EXPECT_EQ(late->stays, 3);
  auto* onBall = ball->AddComponent<TagPusher>();
  onBall->setEnabled(false);
  FixedSteps(2);
  EXPECT_EQ(onBall->stays, 0);
  onBall->setEnabled(true);
  FixedSteps(2);
  EXPECT_EQ(onBall->stays, 2);
  EXPECT_EQ(late->stays, 7);
}

TEST_F(PhysicsTest, APointRayFindsTheTopmostShapeAtThePointOrNothing) {
  GameObject* back = Box("back", {0, 0}, {4, 4});
  GameObject* front = Box("front", {0.5f, 0}, {1, 1});
  front->setTag("dd");
  FixedSteps(1);
  RaycastHit2D hit = Physics2D::GetRayIntersection({0.5f, 0.2f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->gameObject(), front) << "the later shape lies on top";
  EXPECT_FLOAT_EQ(hit.point.y, 0.2f);
  hit = Physics2D::GetRayIntersection({-1.5f, 1.5f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->gameObject(), back);
  EXPECT_FALSE(Physics2D::GetRayIntersection({9, 9}));
}

}  // namespace
}  // namespace platform::testing
