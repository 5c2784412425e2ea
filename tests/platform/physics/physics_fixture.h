#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform::testing {

// Every contact call of the recorders of one test, in order. Kept outside the
// behaviours so entries survive the objects that logged them.
struct ContactEvent {
  std::string what;       // "CollisionEnter", "TriggerExit", ...
  std::string self;       // object of the behaviour that was called
  std::string other;      // the other collider's object
  Collision2D collision;  // copy, for collision calls
};

class ContactRecorder : public Behaviour {
 public:
  explicit ContactRecorder(std::vector<ContactEvent>* log) : log_(log) {}

  // Runs after the call is logged.
  std::function<void(const ContactEvent&)> then;

  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", *c.gameObject, &c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", *c.gameObject, &c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", *c.gameObject, &c); }
  void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", other.gameObject(), nullptr); }
  void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay", other.gameObject(), nullptr); }
  void OnTriggerExit2D(Collider2D& other) override { Add("TriggerExit", other.gameObject(), nullptr); }

 private:
  void Add(const char* what, GameObject& other, const Collision2D* c) {
    ContactEvent e{what, gameObject().name(), other.name(), c ? *c : Collision2D{}};
    log_->push_back(e);
    if (then) then(e);
  }
  std::vector<ContactEvent>* log_;
};

// A real engine and its physics world, with builders for the usual bodies.
class PhysicsTest : public ::testing::Test {
 public:
  void SetUp() override {
    previousSink_ = Log::SetSink([this](Log::Level level, std::string_view msg) {
      if (level != Log::Level::Info) warnings.emplace_back(msg);
    });
  }
  void TearDown() override { Log::SetSink(previousSink_); }

  Scene& scene() { return engine.scene(); }
  PhysicsWorld& world() { return *PhysicsWorld::Of(engine); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }
  // Whole fixed steps: one frame of exactly 0.02 s each.
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(static_cast<double>(Time::fixedDeltaTime()));
  }

  GameObject* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    GameObject* go = scene().CreateObject(name, parent);
    go->transform().setPosition({pos, 0});
    return go;
  }
  // A dynamic circle of radius 0.25.
  GameObject* Ball(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    GameObject* go = Make(name, pos, parent);
    go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>(0.25f);
    return go;
  }
  // A static box (no rigidbody).
  GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, bool trigger = false) {
    GameObject* go = Make(name, pos);
    go->AddComponent<BoxCollider2D>(size)->setIsTrigger(trigger);
    return go;
  }
  ContactRecorder* Record(GameObject* go) { return go->AddComponent<ContactRecorder>(&events); }

  int Count(std::string_view what, std::string_view self, std::string_view other = {}) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
      return e.what == what && e.self == self && (other.empty() || e.other == other);
    }));
  }
  // The calls `self` got, without the stays, in order.
  std::vector<std::string> Transitions(std::string_view self) const {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.self == self && e.what.find("Stay") == std::string::npos) out.push_back(e.what);
    return out;
  }
  const ContactEvent* First(std::string_view what, std::string_view self) const {
    for (auto& e : events)
      if (e.what == what && e.self == self) return &e;
    return nullptr;
  }

  Engine engine;
  std::vector<ContactEvent> events;
  std::vector<std::string> warnings;

 private:
  Log::Sink previousSink_;
};

}  // namespace platform::testing
