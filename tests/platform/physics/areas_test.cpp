// What a pushing area and a glass wall need of the physics: bodies built from a scene template and
// tagged, trigger enter and exit as they pass through an area, a force added on every step while
// they are in it, and the point where a body meets a wall.
#include <algorithm>
#include <vector>

#include "platform/engine/Scene.h"
#include "tests/platform/physics/physics_fixture.h"

namespace platform::testing {
namespace {

// Keeps the shapes inside its trigger and pushes their bodies on every fixed step.
class Blower : public Behaviour {
 public:
  Vec2 force;
  std::vector<Ref<Collider2D>> inside;
  int enters = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D& other) override {
    ++enters;
    inside.emplace_back(&other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    ++exits;
    auto it = std::find_if(inside.begin(), inside.end(),
                           [&](const Ref<Collider2D>& r) { return r.get() == &other; });
    if (it != inside.end())
      inside.erase(it);
    else  // a destroyed shape no longer answers to its address
      std::erase_if(inside, [](const Ref<Collider2D>& r) { return !r; });
  }
  void FixedUpdate() override {
    for (auto& c : inside)
      if (Collider2D* shape = c.get())
        if (Rigidbody2D* rb = shape->attachedRigidbody()) rb->AddForce(force);
  }
};

// Records the first contact point of every collision that starts with a tagged body.
class Wall : public Behaviour {
 public:
  std::vector<Vec2> points;
  int untagged = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    if (!c.gameObject || !c.gameObject->CompareTag("Drum")) {
      ++untagged;
      return;
    }
    if (!c.contacts.empty()) points.push_back(c.contacts.front().point);
  }
};

void RegisterDrumBall(Scene& scene) {
  scene.RegisterTemplate("DrumBall", [](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("DrumBall", parent);
    go->setTag("Drum");
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>(0.2f);
    return go;
  });
}

TEST_F(PhysicsTest, TemplateBodiesAreBlownUpThroughAnAreaAndFallBackWhenTheyLeaveIt) {
  world().setGravity({0, -10});
  RegisterDrumBall(scene());
  GameObject* area = Box("area", {0, -1}, {4, 2}, true);
  auto* blower = area->AddComponent<Blower>();
  blower->force = {0, 30};
  GameObject* ball = scene().Instantiate("DrumBall");
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->CompareTag("Drum"));
  ball->transform().setPosition({0, -1.5f, 0});

  float top = -10;
  for (int i = 0; i < 150; ++i) {
    FixedSteps(1);
    top = std::max(top, ball->transform().position().y);
  }
  // Pushed up at 20 m/s² net for 1.7 m, it leaves the area near 8 m/s and coasts up about
  // 3.4 m more before it falls back in.
  EXPECT_GT(top, 2.5f);
  EXPECT_LT(top, 5.0f);
  EXPECT_GE(blower->enters, 2) << "it comes back into the area";
  EXPECT_GE(blower->exits, 1);
  EXPECT_LE(blower->enters - blower->exits, 1);

  // A destroyed body leaves the area with an exit, and nothing is pushed any more.
  const int exits = blower->exits, inside = static_cast<int>(blower->inside.size());
  scene().Destroy(ball);
  FixedSteps(2);
  EXPECT_EQ(blower->exits, exits + inside);
  EXPECT_TRUE(blower->inside.empty());
}

TEST_F(PhysicsTest, ABodyMeetingAWallReportsWhereItTouches) {
  world().setGravity({0, 0});
  RegisterDrumBall(scene());
  GameObject* wall = Box("wall", {2, 0}, {0.5f, 4});
  wall->GetComponent<BoxCollider2D>()->setBounciness(0.8f);
  auto* probe = wall->AddComponent<Wall>();
  GameObject* tagged = scene().Instantiate("DrumBall");
  tagged->transform().setPosition({0, 0.5f, 0});
  tagged->GetComponent<Rigidbody2D>()->setVelocity({8, 0});
  GameObject* plain = Ball("plain", {0, -1.2f});
  plain->GetComponent<Rigidbody2D>()->setVelocity({8, 0});
  FixedSteps(30);
  ASSERT_EQ(probe->points.size(), 1u);
  EXPECT_NEAR(probe->points[0].x, 1.75f, 0.05f) << "on the wall's face";
  EXPECT_NEAR(probe->points[0].y, 0.5f, 0.05f);
  EXPECT_EQ(probe->untagged, 1);
  EXPECT_LT(tagged->GetComponent<Rigidbody2D>()->velocity().x, 0) << "it bounced off";
}

}  // namespace
}  // namespace platform::testing
