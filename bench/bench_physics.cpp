// One physics frame of a ball-drop field: 30 dynamic balls bouncing through
// 100 static pegs, stepped by raw Box2D and by platform/physics (engine,
// components, contacts delivered to a behaviour), each on its own. Then the
// layer's cost on top of the raw step, which should stay below 1.2x, on the
// same peg-board-only workload at 30, 200 and 1000 balls: raw and layer rounds
// alternate, so the machine's load falls on both alike and the overhead stays
// visible as the board fills.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace platform;

constexpr int kPegRows = 10;
constexpr int kPegColumns = 10;
constexpr int kBalls = 30;
constexpr float kPegRadius = 0.12f;
constexpr float kBallRadius = 0.15f;
constexpr float kSpacing = 0.7f;
constexpr float kTop = 1.0f;      // balls start above this
constexpr float kBottom = -8.0f;  // and go back up below this
constexpr float kBounciness = 0.5f;
constexpr float kFriction = 0.4f;
constexpr float kDt = 0.02f;
constexpr int kWarmUpSteps = 200;

Vec2 PegPosition(int i) {
  int row = i / kPegColumns, col = i % kPegColumns;
  float x =
      (static_cast<float>(col) - (kPegColumns - 1) * 0.5f) * kSpacing + (row % 2 ? kSpacing * 0.5f : 0.0f);
  return {x, -static_cast<float>(row) * kSpacing};
}

// Many balls start stacked above the field, a ball's height apart, rather than all in one band.
float Stagger(int i) { return static_cast<float>(i / kPegColumns) * 2.5f * kBallRadius; }

// The same sequence of drop points for both worlds.
struct DropPoints {
  uint32_t state = 12345;
  Vec2 Next() {
    state = state * 1664525u + 1013904223u;
    float u = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    float halfWidth = (kPegColumns - 1) * 0.5f * kSpacing;
    return {-halfWidth + u * 2 * halfWidth, kTop + u * 2.0f};
  }
};

// --- Raw Box2D ---------------------------------------------------------------

struct BeginCounter : b2ContactListener {
  int64_t begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
};

struct RawField {
  b2World world{b2Vec2(0.0f, -9.81f)};
  BeginCounter counter;
  std::vector<b2Body*> balls;
  DropPoints drops;

  explicit RawField(int count = kBalls) {
    world.SetContactListener(&counter);
    b2CircleShape peg;
    peg.m_radius = kPegRadius;
    b2FixtureDef pf;
    pf.shape = &peg;
    pf.friction = kFriction;
    pf.restitution = kBounciness;
    pf.restitutionThreshold = 1.0f;
    for (int i = 0; i < kPegRows * kPegColumns; ++i) {
      b2BodyDef def;
      Vec2 p = PegPosition(i);
      def.position.Set(p.x, p.y);
      world.CreateBody(&def)->CreateFixture(&pf);
    }
    b2CircleShape ball;
    ball.m_radius = kBallRadius;
    b2FixtureDef bf;
    bf.shape = &ball;
    bf.density = 1.0f;
    bf.friction = kFriction;
    bf.restitution = kBounciness;
    bf.restitutionThreshold = 1.0f;
    for (int i = 0; i < count; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      Vec2 p = drops.Next();
      p.y += Stagger(i);
      def.position.Set(p.x, p.y);
      def.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&def);
      b->CreateFixture(&bf);
      // A mass of 1, as the layer's rigidbodies have.
      b2MassData md;
      b->GetMassData(&md);
      md.I *= 1.0f / md.mass;
      md.mass = 1.0f;
      b->SetMassData(&md);
      balls.push_back(b);
    }
  }

  void Step() {
    world.Step(kDt, 8, 3);
    for (b2Body* b : balls) {
      if (b->GetPosition().y >= kBottom) continue;
      Vec2 p = drops.Next();
      b->SetTransform(b2Vec2(p.x, p.y), 0.0f);
      b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      b->SetAwake(true);
    }
  }
};

// --- platform/physics ----------------------------------------------------------

// Only hears contacts, so it asks to be left out of the per-frame passes.
class ContactCounter : public Behaviour {
 public:
  explicit ContactCounter(int64_t* count) : count_(count) { SkipFrameCalls(); }
  void OnCollisionEnter2D(const Collision2D&) override { ++*count_; }

 private:
  int64_t* count_;
};

// Sends the balls that fell out of the field back to the top, before each step
// (the raw loop does it after each step: the same thing).
class Recycler : public Behaviour {
 public:
  Recycler(DropPoints* drops, std::vector<Rigidbody2D*>* balls) : drops_(drops), balls_(balls) {}
  void FixedUpdate() override {
    for (Rigidbody2D* rb : *balls_) {
      Transform& t = rb->transform();
      if (t.position().y >= kBottom) continue;
      t.setPosition({drops_->Next(), 0});
      t.setRotation(0);
      rb->setVelocity({0, 0});
    }
  }

 private:
  DropPoints* drops_;
  std::vector<Rigidbody2D*>* balls_;
};

struct LayerField {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  int64_t enters = 0;
  DropPoints drops;
  std::vector<Rigidbody2D*> balls;

  explicit LayerField(int count = kBalls) {
    Scene& scene = engine->scene();
    for (int i = 0; i < kPegRows * kPegColumns; ++i) {
      GameObject* go = scene.CreateObject("peg");
      go->transform().setPosition({PegPosition(i), 0});
      auto* c = go->AddComponent<CircleCollider2D>(kPegRadius);
      c->setFriction(kFriction);
      c->setBounciness(kBounciness);
    }
    for (int i = 0; i < count; ++i) {
      GameObject* go = scene.CreateObject("ball");
      Vec2 p = drops.Next();
      p.y += Stagger(i);
      go->transform().setPosition({p, 0});
      balls.push_back(go->AddComponent<Rigidbody2D>());
      auto* c = go->AddComponent<CircleCollider2D>(kBallRadius);
      c->setFriction(kFriction);
      c->setBounciness(kBounciness);
      go->AddComponent<ContactCounter>(&enters);
    }
    scene.CreateObject("recycler")->AddComponent<Recycler>(&drops, &balls);
  }

  // One frame that holds exactly one fixed step.
  void Step() { engine->Step(static_cast<double>(Time::fixedDeltaTime())); }
};

void BM_RawBox2DStep(benchmark::State& state) {
  RawField field;
  for (int i = 0; i < kWarmUpSteps; ++i) field.Step();
  int64_t before = field.counter.begins;
  for (auto _ : state) field.Step();
  state.counters["contacts/frame"] = benchmark::Counter(static_cast<double>(field.counter.begins - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RawBox2DStep)->Repetitions(5);

void BM_LayerPhysicsFrame(benchmark::State& state) {
  LayerField field;
  for (int i = 0; i < kWarmUpSteps; ++i) field.Step();
  int64_t before = field.enters;
  for (auto _ : state) field.Step();
  // Each enter reaches the ball's counter; both balls of a pair count it.
  state.counters["contacts/frame"] = benchmark::Counter(static_cast<double>(field.enters - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LayerPhysicsFrame)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // The two tables, each on its own. No ratio is taken from them: their repetitions ran at
  // different moments, so a quotient would swing with the machine's load. The paired rounds give it.
  platform::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const int count : {30, 200, 1000}) {
    RawField raw(count);
    LayerField layer(count);
    for (int i = 0; i < kWarmUpSteps; ++i) {
      raw.Step();
      layer.Step();
    }
    const int steps = count >= 1000 ? 10 : 40;
    plonq::bench::PairedRatio::Run([&] { raw.Step(); }, [&] { layer.Step(); }, 31, steps)
        .Print("peg board, layer / raw, " + std::to_string(count) + " balls", 1.2);
  }
  return 0;
}
