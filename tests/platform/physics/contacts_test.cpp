/*
 * Runs a real engine and checks which contact callbacks physics delivers, in what order and with
 * what data. A typical test builds bodies with the fixture, attaches recorders, steps the engine
 * and then queries the shared events log: Transitions drops the stays, Count tallies calls and
 * First finds the earliest one. Recorders must be attached before the stepping whose calls are to
 * be seen. First returns a pointer into the log, so its result must be copied if the log will grow
 * or be cleared before it is read. The parameterized suites repeat one scenario with a different
 * action or setting per case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/Physics2D.h"

namespace platform::testing {
namespace {

using Calls = std::vector<std::string>;

TEST_F(PhysicsTest, BallFallingThroughTriggerEntersAndExitsOnce) {
  GameObject* hole = Box("hole", {0, 0}, {2, 0.5f}, /*trigger=*/true);
  Record(hole);
  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(120);

  EXPECT_EQ(Transitions("ball"), (Calls{"TriggerEnter", "TriggerExit"}));
  EXPECT_EQ(Transitions("hole"), (Calls{"TriggerEnter", "TriggerExit"}));
  EXPECT_EQ(Count("TriggerEnter", "hole", "ball"), 1);
  // The overlap lasts about 0.16 s, or roughly eight fixed steps of 0.02 s. The loose bound leaves
  // room for which step first sees the overlap.
  EXPECT_GT(Count("TriggerStay", "ball"), 2);
  EXPECT_EQ(Count("TriggerStay", "ball"), Count("TriggerStay", "hole"));
  // A trigger never pushes back.
  EXPECT_LT(ball->transform().position().y, -5.0f);
  EXPECT_EQ(world().pairCount(), 0);
}

// The box top is at 0.5 and the ball's radius is 0.25, so the ball falls 1.25 m and rests with its
// centre at 0.75.
TEST_F(PhysicsTest, BallLandingOnStaticBoxEntersStaysAndExitsWhenLifted) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(120);

  EXPECT_EQ(Transitions("ball"), (Calls{"CollisionEnter"}));
  EXPECT_EQ(Transitions("ground"), (Calls{"CollisionEnter"}));
  EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.02f);
  // One stay per fixed step while resting.
  int stays = Count("CollisionStay", "ball");
  // Landing takes about 0.5 s of the 2 s stepped, which leaves some 75 fixed steps of rest. The
  // exact rate is checked next, with FixedSteps, because frames of 1/60 s do not line up one to
  // one with fixed steps.
  EXPECT_GT(stays, 30);
  FixedSteps(10);
  EXPECT_EQ(Count("CollisionStay", "ball"), stays + 10);
  EXPECT_EQ(Count("CollisionStay", "ground"), Count("CollisionStay", "ball"));

  auto* rb = ball->GetComponent<Rigidbody2D>();
  // Without gravity and velocity the lifted ball hangs at y = 5. Otherwise it would fall back and
  // could add a second enter to the log.
  rb->setGravityScale(0);
  rb->setVelocity({0, 0});
  ball->transform().setPosition({0, 5, 0});
  FixedSteps(3);
  EXPECT_EQ(Transitions("ball"), (Calls{"CollisionEnter", "CollisionExit"}));
  EXPECT_EQ(Transitions("ground"), (Calls{"CollisionEnter", "CollisionExit"}));
  // The exit has been logged by now, so five more steps must leave this count unchanged.
  int after = Count("CollisionStay", "ball");
  FixedSteps(5);
  EXPECT_EQ(Count("CollisionStay", "ball"), after);
  EXPECT_EQ(world().pairCount(), 0);
}

TEST_F(PhysicsTest, CollisionDescribesTheOtherSideFromEachSide) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(90);
  auto* ballCollider = ball->GetComponent<Collider2D>();
  auto* groundCollider = ground->GetComponent<Collider2D>();
  auto* rb = ball->GetComponent<Rigidbody2D>();

  // This pointer and the references taken from it stay valid to the end of the test because no
  // stepping follows, so the log does not grow.
  const ContactEvent* onBall = First("CollisionEnter", "ball");
  ASSERT_NE(onBall, nullptr);
  const Collision2D& b = onBall->collision;
  // From the receiver's point of view, gameObject, collider and rigidbody name the object that was
  // hit, while otherCollider and otherRigidbody name the receiver's own parts. Swapping the two
  // pairs would break the checks here and the mirrored ones for the ground.
  EXPECT_EQ(b.gameObject, ground);
  EXPECT_EQ(b.collider, groundCollider);
  // Box adds no Rigidbody2D, so the ground's side has a collider but a null rigidbody. A handler
  // has to expect that when it hits static geometry.
  EXPECT_EQ(b.rigidbody, nullptr);
  EXPECT_EQ(b.otherCollider, ballCollider);
  EXPECT_EQ(b.otherRigidbody, rb);
  ASSERT_GE(b.contactCount(), 1);
  EXPECT_NEAR(b.contacts[0].normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.contacts[0].normal.y, 1.0f, 1e-4f);  // from the ground toward the ball
  EXPECT_NEAR(b.contacts[0].point.y, 0.5f, 0.06f);
  // The impact: about sqrt(2 g h) for the 1.25 m fall, not the speed after the response.
  EXPECT_NEAR(b.relativeVelocity.y, 4.95f, 0.3f);

  const ContactEvent* onGround = First("CollisionEnter", "ground");
  ASSERT_NE(onGround, nullptr);
  const Collision2D& g = onGround->collision;
  EXPECT_EQ(g.gameObject, ball);
  EXPECT_EQ(g.collider, ballCollider);
  EXPECT_EQ(g.rigidbody, rb);
  EXPECT_EQ(g.otherCollider, groundCollider);
  EXPECT_EQ(g.otherRigidbody, nullptr);
  // Both sides describe the same contact: equal point counts, with the normal and relative
  // velocity reversed. This must be an ASSERT because contacts[0] is read next.
  ASSERT_EQ(g.contactCount(), b.contactCount());
  EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-5f);

  const ContactEvent* stay = First("CollisionStay", "ball");
  ASSERT_NE(stay, nullptr);
  EXPECT_GE(stay->collision.contactCount(), 1);
}

TEST_F(PhysicsTest, DynamicBodiesCollideWithEachOtherOnce) {
  // With gravity off the balls move only along x. Their surfaces start 1.5 m apart and close at 4
  // m/s, so they meet after about 0.375 s of the 1 s stepped.
  world().setGravity({0, 0});
  GameObject* left = Ball("left", {-1, 0});
  GameObject* right = Ball("right", {1, 0});
  Record(left);
  Record(right);
  left->GetComponent<Rigidbody2D>()->setVelocity({2, 0});
  right->GetComponent<Rigidbody2D>()->setVelocity({-2, 0});
  Step(60);

  EXPECT_EQ(Count("CollisionEnter", "left", "right"), 1);
  EXPECT_EQ(Count("CollisionEnter", "right", "left"), 1);
  const ContactEvent* e = First("CollisionEnter", "left");
  ASSERT_NE(e, nullptr);
  // Relative velocity is the other body's minus the receiver's own: -2 - 2 = -4 as seen from the
  // left ball.
  EXPECT_NEAR(e->collision.relativeVelocity.x, -4.0f, 0.05f);
  EXPECT_NEAR(e->collision.contacts.at(0).normal.x, -1.0f, 1e-3f);  // right pushes left back
}

TEST_F(PhysicsTest, ContactsArriveAfterTheStepWithPosesWrittenBack) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  GameObject* ball = Ball("ball", {0, 2});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  int calls = 0;
  // The recorder logs the call first and then runs this with its own local copy of the event, so
  // the reference does not depend on the log's storage.
  Record(ground)->then = [&](const ContactEvent& e) {
    // The filter on the other object matters because the extra ball made below lands on the same
    // ground. Without it that landing would run the handler again and make still more balls.
    if (e.what != "CollisionEnter" || e.other != "ball") return;
    ++calls;
    EXPECT_TRUE(Time::inFixedStep());
    // The body and its transform must already agree when handlers run. If poses were written back
    // later, a handler reading the transform would see the place before the step.
    EXPECT_EQ(ball->transform().position().xy(), rb->position());
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.15f);  // the step has resolved the landing
    // The world can be changed from here: a new body, and one removed at once.
    GameObject* extra = Ball("extra", {1.5f, 2});
    // Created and destroyed within one callback, so this body must be gone before the world steps
    // again.
    GameObject* gone = Ball("gone", {-1.5f, 2});
    scene().DestroyImmediate(gone);
    EXPECT_NE(extra, nullptr);
  };
  Step(150);
  EXPECT_EQ(calls, 1);
  // Looked up by name because the handler's pointer was local to the lambda. The ball starts at x
  // = 1.5, within the ground's half width of 2, so it lands at the same height of 0.75.
  GameObject* extra = scene().Find("extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_NEAR(extra->transform().position().y, 0.75f, 0.05f);  // joined the world and landed
}

// What a handler does to one side of a landing, and the calls each side gets.
struct HandlerCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and made
  // of letters and digits.
  const char* name;
  // Called once, from inside the ground's own CollisionEnter, while the ball's side of the same
  // contact is still waiting for its call.
  std::function<void(Scene&, GameObject* ground, GameObject* ball)> act;
  // The expected calls without stays at the end of the run; an empty list means that side heard
  // nothing.
  Calls ground;
  Calls ball;
};

// GoogleTest builds a new fixture for each parameter, so a case that destroys or disables
// something starts from its own engine and an empty log.
class HandlerChangesTheWorld : public PhysicsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerChangesTheWorld, SurvivorsGetOneExitAndNothingCrashes) {
  const HandlerCase& c = GetParam();
  GameObject* ground = Box("ground", {0, 0}, {4, 1});  // older: its side is called first
  GameObject* ball = Ball("ball", {0, 2});
  // Limits the action to the first enter. Later calls must not run it again, since by then the
  // ball or the ground may have been destroyed.
  bool acted = false;
  Record(ground)->then = [&](const ContactEvent& e) {
    if (e.what != "CollisionEnter" || acted) return;
    acted = true;
    c.act(scene(), ground, ball);
  };
  // One more listener after the acting one: its call comes after the change.
  ground->AddComponent<Behaviour>();
  Record(ball);
  Step(150);
  EXPECT_TRUE(acted);
  EXPECT_EQ(Transitions("ground"), c.ground);
  EXPECT_EQ(Transitions("ball"), c.ball);
  // Holds for every case, as each action ends the contact: a pair left behind would mean the world
  // still tracks a side that is gone or no longer takes part.
  EXPECT_EQ(world().pairCount(), 0);
}

// A side whose object is destroyed or deactivated gets no further calls. If that is the ball, it
// misses even its enter, since its turn comes after the ground's. If it is the ground, its enter
// is already logged and the ball still gets a full enter and exit. When only a component changes,
// both objects survive and both get the full sequence.
INSTANTIATE_TEST_SUITE_P(
    Physics, HandlerChangesTheWorld,
    ::testing::Values(HandlerCase{"DestroyOther",
                                  [](Scene& s, GameObject*, GameObject* b) { s.Destroy(b); },
                                  {"CollisionEnter", "CollisionExit"},
                                  {}},
                      HandlerCase{"DestroyOtherNow",
                                  [](Scene& s, GameObject*, GameObject* b) { s.DestroyImmediate(b); },
                                  {"CollisionEnter", "CollisionExit"},
                                  {}},
                      HandlerCase{"DestroySelf",
                                  [](Scene& s, GameObject* g, GameObject*) { s.Destroy(g); },
                                  {"CollisionEnter"},
                                  {"CollisionEnter", "CollisionExit"}},
                      HandlerCase{"DestroySelfNow",
                                  [](Scene& s, GameObject* g, GameObject*) { s.DestroyImmediate(g); },
                                  {"CollisionEnter"},
                                  {"CollisionEnter", "CollisionExit"}},
                      HandlerCase{"DisableOtherCollider",
                                  [](Scene&, GameObject*, GameObject* b) {
                                    // Unlike deactivating the object, this leaves the ball's
                                    // behaviours listening, so the ball still receives the enter
                                    // that was pending and then the exit.
                                    b->GetComponent<Collider2D>()->setEnabled(false);
                                  },
                                  {"CollisionEnter", "CollisionExit"},
                                  {"CollisionEnter", "CollisionExit"}},
                      HandlerCase{"DisableOwnCollider",
                                  [](Scene&, GameObject* g, GameObject*) {
                                    // The acting side disables itself during its own enter and
                                    // still gets the matching exit.
                                    g->GetComponent<Collider2D>()->setEnabled(false);
                                  },
                                  {"CollisionEnter", "CollisionExit"},
                                  {"CollisionEnter", "CollisionExit"}},
                      HandlerCase{"OtherTurnsKinematic",
                                  [](Scene&, GameObject*, GameObject* b) {
                                    // The ground has no rigidbody, and a kinematic body does not
                                    // collide with static geometry, so the contact ends although
                                    // both colliders stay enabled.
                                    b->GetComponent<Rigidbody2D>()->setIsKinematic(true);
                                  },
                                  {"CollisionEnter", "CollisionExit"},
                                  {"CollisionEnter", "CollisionExit"}},
                      HandlerCase{"DeactivateOther",
                                  [](Scene&, GameObject*, GameObject* b) { b->SetActive(false); },
                                  {"CollisionEnter", "CollisionExit"},
                                  {}}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DisabledColliderTakesNoPartInContacts) {
  GameObject* hole = Box("hole", {0, 0}, {2, 0.5f}, true);
  Record(hole);
  auto* holeCollider = hole->GetComponent<Collider2D>();
  // Disabled before the first step, so no contact can have begun. Had the pair been formed first,
  // disabling would produce an exit and the log would not be empty.
  holeCollider->setEnabled(false);
  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(60);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(holeCollider->shapeCount(), 0);

  holeCollider->setEnabled(true);
  // One second of free fall has carried the ball about 4.9 m down, far below the trigger. Both
  // position and velocity are reset so that the second pass repeats the fall from rest, and its
  // enter and exit fit into the next 60 frames.
  ball->transform().setPosition({0, 2, 0});
  ball->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
  Step(60);
  EXPECT_EQ(Transitions("ball"), (Calls{"TriggerEnter", "TriggerExit"}));
  EXPECT_EQ(holeCollider->shapeCount(), 1);
}

// Covers a change made between steps rather than inside a handler: the contact must still end with
// one exit per side.
TEST_F(PhysicsTest, DisablingTheGroundUnderARestingBallEndsTheContact) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(90);
  ASSERT_EQ(Transitions("ball"), (Calls{"CollisionEnter"}));

  ground->GetComponent<Collider2D>()->setEnabled(false);
  Step(60);
  EXPECT_EQ(Transitions("ball"), (Calls{"CollisionEnter", "CollisionExit"}));
  EXPECT_EQ(Transitions("ground"), (Calls{"CollisionEnter", "CollisionExit"}));
  // Shows that the ball really moves again and is not left resting on nothing: one second of fall
  // from 0.75 ends near -4.
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

// The rigidbody sits on the parent and the collider on the child. A contact is then reported to
// behaviours on both objects, while the ground is told about the child that carries the collider.
TEST_F(PhysicsTest, ColliderOnAChildReportsToItsObjectAndTheBodys) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* body = Make("body", {0, 2});
  auto* rb = body->AddComponent<Rigidbody2D>();
  Record(body);
  // Make sets the world position after parenting, so the shell sits one unit to the right of the
  // body. The body has no collider of its own and can only touch the ground through the shell.
  GameObject* shell = Make("shell", {1, 2}, &body->transform());
  auto* circle = shell->AddComponent<CircleCollider2D>(0.25f);
  Record(shell);
  Step(120);

  EXPECT_EQ(circle->attachedRigidbody(), rb);
  EXPECT_EQ(Count("CollisionEnter", "shell", "ground"), 1);
  EXPECT_EQ(Count("CollisionEnter", "body", "ground"), 1);
  EXPECT_EQ(Count("CollisionEnter", "ground", "shell"), 1);
  const ContactEvent* e = First("CollisionEnter", "ground");
  ASSERT_NE(e, nullptr);
  // The collision still leads to the parent's body, although its gameObject is the shell.
  EXPECT_EQ(e->collision.rigidbody, rb);
  EXPECT_EQ(e->collision.collider, circle);
  EXPECT_NEAR(shell->transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(shell->transform().position().y, 0.75f, 0.02f);
}

TEST_F(PhysicsTest, HandlerOnAChildColliderMayDestroyTheBodysObjectAtOnce) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* body = Make("body", {0, 2});
  body->AddComponent<Rigidbody2D>();
  Record(body);
  GameObject* shell = Make("shell", {0, 2}, &body->transform());
  shell->AddComponent<CircleCollider2D>(0.25f);
  Record(shell)->then = [&](const ContactEvent& e) {
    // Destroying the body takes its child with it, so the object whose handler is running goes
    // too. The recorder logs before calling this, which is why the shell's enter is in the log.
    if (e.what == "CollisionEnter") scene().DestroyImmediate(body);
  };
  Step(120);
  EXPECT_EQ(Transitions("ground"), (Calls{"CollisionEnter", "CollisionExit"}));
  EXPECT_EQ(Transitions("shell"), (Calls{"CollisionEnter"}));
  EXPECT_TRUE(Transitions("body").empty());  // gone before its turn
  EXPECT_EQ(world().bodyCount(), 1);         // the ground's
}

// Reads the collider named in an exit, to show it is still readable.
class ExitReader : public Behaviour {
 public:
  // Copies what it reads into fields, because the test looks at the values after the ball itself
  // has been destroyed.
  void OnTriggerExit2D(Collider2D& other) override {
    ++exits;
    name = other.gameObject().name();
    position = other.transform().position();
    // Either the collider or the object that owns it may carry the destroy request, depending on
    // what was destroyed, so both are asked.
    gone = other.destroyRequested() || other.gameObject().destroyRequested();
  }
  int exits = 0;
  std::string name;
  Vec3 position;
  bool gone = false;
};

struct DestroyCase {
  const char* name;
  // Runs between steps, with the ball at rest inside the trigger.
  std::function<void(Scene&, GameObject* pool, GameObject* ball)> destroy;
};

class DestroyedInsideTrigger : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyedInsideTrigger, SurvivorGetsAnExitNamingIt) {
  // Without gravity the ball stays where it is put, well inside the 4 by 4 zone. Destruction is
  // then the only thing that can end the overlap.
  world().setGravity({0, 0});
  GameObject* zone = Box("zone", {0, 0}, {4, 4}, true);
  Record(zone);
  auto* reader = zone->AddComponent<ExitReader>();
  GameObject* pool = Make("pool", {0, 0});
  // As a child of the pool, the ball is destroyed along with it, which lets two of the cases
  // remove it indirectly.
  GameObject* ball = Ball("ball", {0.5f, 0.25f}, &pool->transform());
  Record(ball);
  Step(5);
  ASSERT_EQ(Transitions("zone"), (Calls{"TriggerEnter"}));

  GetParam().destroy(scene(), pool, ball);
  Step(5);
  EXPECT_EQ(Transitions("zone"), (Calls{"TriggerEnter", "TriggerExit"}));
  // The destroyed side hears nothing more; only the zone is told that the overlap ended.
  EXPECT_EQ(Transitions("ball"), (Calls{"TriggerEnter"}));
  EXPECT_EQ(reader->exits, 1);
  EXPECT_EQ(reader->name, "ball");
  EXPECT_TRUE(reader->gone);
  EXPECT_NEAR(reader->position.x, 0.5f, 1e-4f);
  EXPECT_EQ(world().pairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, DestroyedInsideTrigger,
    ::testing::Values(DestroyCase{"Ball", [](Scene& s, GameObject*, GameObject* b) { s.Destroy(b); }},
                      DestroyCase{"ItsParent", [](Scene& s, GameObject* p, GameObject*) { s.Destroy(p); }},
                      DestroyCase{"ItsParentNow",
                                  [](Scene& s, GameObject* p, GameObject*) { s.DestroyImmediate(p); }}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedColliderAloneLeavesItsObjectsBehavioursAnExit) {
  // Only the collider goes: the ball's own behaviours are still there to hear it.
  world().setGravity({0, 0});
  Box("zone", {0, 0}, {4, 4}, true);
  GameObject* ball = Ball("ball", {0.5f, 0.25f});
  Record(ball);
  Step(5);
  // Destroys the component, not the object. The recorder on the ball therefore survives and gets
  // the exit, unlike in the suite above, where the whole object goes.
  scene().Destroy(ball->GetComponent<Collider2D>());
  Step(5);
  EXPECT_EQ(Transitions("ball"), (Calls{"TriggerEnter", "TriggerExit"}));
}

TEST_F(PhysicsTest, APairAfterOthersEndedReportsAsAFreshOne) {
  // Ended pairs hand their storage to later ones. First a trigger pass whose ball is destroyed
  // inside (its pair is pinned and exits) and a collision that ends; then, in the same world, a
  // landing that must read exactly as the same landing does in a world that never had a pair.
  auto land = [this](float x) {
    // The x value goes into the names, giving for example ground-40 and ball40, so log queries can
    // tell the two landings apart. It also keeps them far from each other and from the zone and
    // floor between them.
    GameObject* ground = Box("ground" + std::to_string(static_cast<int>(x)), {x, 0}, {4, 1});
    GameObject* ball = Ball("ball" + std::to_string(static_cast<int>(x)), {x, 2});
    Record(ball);
    Record(ground);
    return ball;
  };
  GameObject* fresh = land(-40);
  Step(90);
  // Copied by value: the log grows with later stepping and is cleared before the comparison,
  // either of which would invalidate a pointer from First.
  const ContactEvent freshEnter = *First("CollisionEnter", fresh->name());
  const Calls freshCalls = Transitions(fresh->name());
  const int freshStays = Count("CollisionStay", fresh->name());

  GameObject* zone = Box("zone", {0, 0}, {4, 4}, true);
  Record(zone);
  GameObject* doomed = Ball("doomed", {0.5f, 0.25f});
  Record(doomed);
  // Watches the object without keeping it alive. It can only expire once nothing else, a finished
  // pair included, still holds the ball.
  std::weak_ptr<Object> doomedAlive = doomed->weak_from_this();
  GameObject* bouncer = Ball("bouncer", {20, 2});
  Box("floor", {20, 0}, {4, 1});
  // Five frames are enough for the zone to log its enter. Gravity is on, but the doomed ball drops
  // only a few centimetres in that time and is still inside when it is destroyed.
  Step(5);
  scene().Destroy(doomed);
  Step(90);
  // The bouncer has landed during the 90 frames. Lifting it to y = 6 and holding it there without
  // gravity ends its collision with the floor, which gives a second finished pair of a different
  // kind.
  bouncer->GetComponent<Rigidbody2D>()->setGravityScale(0);
  bouncer->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
  bouncer->transform().setPosition({20, 6, 0});
  Step(5);
  EXPECT_TRUE(doomedAlive.expired());  // the exit let go of what it held
  EXPECT_EQ(Transitions("zone"), (Calls{"TriggerEnter", "TriggerExit"}));
  ASSERT_GE(world().pairCount(), 1);  // the fresh landing still rests
  // From here the log holds only what happens after the earlier pairs have ended.
  events.clear();

  GameObject* reused = land(40);
  Step(90);
  const ContactEvent* enter = First("CollisionEnter", reused->name());
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(Transitions(reused->name()), freshCalls);
  // Both landings are watched for 90 frames, or 1.5 s, which is 75 fixed steps of 0.02 s, so the
  // same fall must give the same number of stays.
  EXPECT_EQ(Count("CollisionStay", reused->name()), freshStays);
  EXPECT_EQ(enter->collision.otherRigidbody, reused->GetComponent<Rigidbody2D>());
  EXPECT_EQ(enter->collision.rigidbody, nullptr);
  EXPECT_NEAR(enter->collision.relativeVelocity.y, freshEnter.collision.relativeVelocity.y, 1e-4f);
  ASSERT_EQ(enter->collision.contactCount(), freshEnter.collision.contactCount());
  for (int i = 0; i < enter->collision.contactCount(); ++i) {
    const auto& got = enter->collision.contacts[static_cast<size_t>(i)];
    const auto& want = freshEnter.collision.contacts[static_cast<size_t>(i)];
    // The landings are centred at 40 and -40; shifting both back to the origin makes the contact
    // points comparable.
    EXPECT_NEAR(got.point.x - 40, want.point.x + 40, 1e-4f);
    EXPECT_NEAR(got.point.y, want.point.y, 1e-4f);
    EXPECT_NEAR(got.normal.y, want.normal.y, 1e-4f);
  }
}

struct LayerCase {
  int ballLayer;
  int groundLayer;
  // The pair of layers to ignore, which need not be the pair the two objects are on. That is how
  // the cases that should still collide are built.
  int ignoreA;
  int ignoreB;
  bool collides;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, IgnoredLayerPairsPassThrough) {
  const LayerCase& c = GetParam();
  Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
  // Asked with the arguments swapped, because ignoring a pair must hold in both orders.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(c.ignoreB, c.ignoreA));
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  ground->setLayer(c.groundLayer);
  Record(ground);
  GameObject* ball = Ball("ball", {0, 2});
  ball->setLayer(c.ballLayer);
  Step(90);
  EXPECT_EQ(Count("CollisionEnter", "ground"), c.collides ? 1 : 0);
  // A ball that collides rests at 0.75, while one that passes through has fallen about 11 m after
  // 1.5 s.
  EXPECT_EQ(ball->transform().position().y > 0.5f, c.collides);
}

// Worked examples: layers 40 and -3 both act as 0, so ignoring 0 with 0 lets the ball through.
// Layers 40 and 2 act as 0 and 2, so ignoring 0 with 3 changes nothing and the ball lands.
INSTANTIATE_TEST_SUITE_P(Physics, LayerMatrix,
                         ::testing::Values(LayerCase{1, 2, 1, 2, false}, LayerCase{1, 2, 2, 1, false},
                                           LayerCase{1, 2, 1, 3, true}, LayerCase{4, 4, 4, 4, false},
                                           LayerCase{4, 4, 4, 5, true},
                                           // Out-of-range layers count as layer 0.
                                           LayerCase{40, -3, 0, 0, false}, LayerCase{40, 2, 0, 3, true}));

TEST_F(PhysicsTest, ChangingLayersAtRunTimeRefiltersContacts) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* ball = Ball("ball", {0, 2});
  Step(90);
  ASSERT_EQ(Transitions("ground"), (Calls{"CollisionEnter"}));

  // Has no effect on the contact yet, since both objects are on layer 0. Moving the ball to layer
  // 3 on the next line makes the resting pair an ignored one.
  Physics2D::IgnoreLayerCollision(0, 3);
  ball->setLayer(3);
  Step(60);
  EXPECT_EQ(Transitions("ground"), (Calls{"CollisionEnter", "CollisionExit"}));
  EXPECT_LT(ball->transform().position().y, 0.0f);

  Physics2D::IgnoreLayerCollision(0, 3, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 3));
}

// Rebuilding a shape while it touches keeps the pair, even for a ball asleep on it.
struct RebuildCase {
  const char* name;
  std::function<void(GameObject* ground, GameObject* ball)> change;
  // Ground top plus ball radius after the change: 0.5 + 0.25 for friction, 0.6 + 0.25 for the
  // taller box and 0.5 + 0.3 for the scaled ball.
  float restingY;
};

class ShapeRebuiltWhileTouching : public PhysicsTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(ShapeRebuiltWhileTouching, KeepsThePairTouching) {
  GameObject* ground = Box("ground", {0, 0}, {4, 1});
  Record(ground);
  GameObject* ball = Ball("ball", {0, 2});
  Record(ball);
  Step(200);
  // The premise of the test: the change must reach a sleeping ball. The fall takes about 0.5 s of
  // the 3.3 s stepped, and the rest is time to settle and fall asleep.
  ASSERT_FALSE(ball->GetComponent<Rigidbody2D>()->isAwake());
  int stays = Count("CollisionStay", "ball");

  GetParam().change(ground, ball);
  Step(60);
  EXPECT_EQ(Transitions("ball"), (Calls{"CollisionEnter"}));
  EXPECT_EQ(Transitions("ground"), (Calls{"CollisionEnter"}));
  // Stays must keep coming after the change. A missing exit alone would not show that the pair is
  // still being reported.
  EXPECT_GT(Count("CollisionStay", "ball"), stays);
  EXPECT_NEAR(ball->transform().position().y, GetParam().restingY, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ShapeRebuiltWhileTouching,
                         ::testing::Values(RebuildCase{"GroundFriction",
                                                       [](GameObject* g, GameObject*) {
                                                         g->GetComponent<Collider2D>()->setFriction(0.9f);
                                                       },
                                                       0.75f},
                                           RebuildCase{"GroundTaller",
                                                       [](GameObject* g, GameObject*) {
                                                         // The box is centred on its object, so 0.2 of extra
                                                         // height raises the top by 0.1 and the ball has to
                                                         // be pushed up out of the overlap.
                                                         g->GetComponent<BoxCollider2D>()->setSize({4, 1.2f});
                                                       },
                                                       0.85f},
                                           RebuildCase{"BallScaledUp",
                                                       [](GameObject*, GameObject* b) {
                                                         // The scale applies to the circle's radius, 0.25 *
                                                         // 1.2 = 0.3, so the ball starts 0.05 deep in the
                                                         // ground and must be lifted.
                                                         b->transform().setLocalScale({1.2f, 1.2f, 1});
                                                       },
                                                       0.8f}),
                         [](const ::testing::TestParamInfo<RebuildCase>& info) {
                           return std::string(info.param.name);
                         });

// The pushing area: a trigger that adds a force to tagged bodies staying in it.
class PushArea : public Behaviour {
 public:
  void OnTriggerStay2D(Collider2D& other) override {
    if (!other.gameObject().CompareTag("niudan")) return;
    // A collider without a rigidbody gives null here and is skipped, as there is nothing to push.
    // The force is added again on each stay, so the push ends when the overlap does.
    if (Rigidbody2D* rb = other.attachedRigidbody()) rb->AddForce({3, 4});
  }
};

TEST_F(PhysicsTest, TriggerStayHandlerPushesOnlyTaggedBodies) {
  world().setGravity({0, 0});
  GameObject* area = Box("area", {0, 0}, {20, 20}, true);
  area->AddComponent<PushArea>();
  GameObject* capsule = Ball("capsule", {0, 0});
  capsule->setTag("niudan");
  // Also inside the area but untagged, so its stays are turned away. It lies about 1.6 m from the
  // capsule's path along (3, 4), so the two balls do not touch and any velocity would have to come
  // from the handler.
  GameObject* other = Ball("other", {2, 0});
  // Step 1 finds the overlap (enter); each stay after steps 2..51 pushes in the step after it.
  FixedSteps(52);

  Vec2 v = capsule->GetComponent<Rigidbody2D>()->velocity();
  // F/m * t with mass 1 over 50 steps of 0.02 s.
  EXPECT_NEAR(v.x, 3.0f, 0.1f);
  EXPECT_NEAR(v.y, 4.0f, 0.1f);
  // Compared exactly: with no gravity, no push and no collision the velocity keeps its starting
  // zero, with no rounding to allow for.
  EXPECT_EQ(other->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
}

}  // namespace
}  // namespace platform::testing
