#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace platform {

static_assert(Collider2D::kMaxPolygonVertices == b2_maxPolygonVertices);

namespace physics_internal {

struct BodyRec;
struct ColliderRec;

// The records that hang on one transform. It tells the world when the transform (or a parent)
// changes, so a step looks only at the bodies that may have moved instead of at every body.
struct Watch final : TransformListener {
  Transform* transform = nullptr;
  std::vector<Watch*>* changed = nullptr;  // the world's list of watches told since the last step
  std::vector<BodyRec*> bodies;            // bodies posed by the transform
  std::vector<ColliderRec*> colliders;     // colliders on its object
  bool queued = false;                     // in `changed`

  void TransformChanged(Transform&) override {
    if (queued) return;
    queued = true;
    changed->push_back(this);
  }
};

// The behaviours of one object that hear its contacts, kept while its list of
// components stays the same (see GameObject::componentsSerial), so a delivery
// does not cast every component each step. The physics components themselves
// have nothing to hear.
struct Receivers {
  std::vector<Behaviour*> listeners;  // in component order
  const GameObject* go = nullptr;
  uint64_t serial = 0;
  int count = 0;

  void Refresh(const GameObject& g) {
    if (go == &g && serial == g.componentsSerial()) return;
    Rebuild(g);
  }
  void Rebuild(const GameObject& g) {
    go = &g;
    serial = g.componentsSerial();
    listeners.clear();
    for (const auto& sp : g.components()) {
      Component* c = sp.get();
      Behaviour* b = c->AsBehaviour();
      if (b && !dynamic_cast<Collider2D*>(c) && !dynamic_cast<Rigidbody2D*>(c)) listeners.push_back(b);
    }
    count = static_cast<int>(listeners.size());
  }
  // Whether one of them may have a handler for the hook (see Behaviour::mayHear).
  bool MayHear(unsigned hook) const {
    for (const Behaviour* b : listeners)
      if (b->mayHear(hook)) return true;
    return false;
  }
};

// What the world keeps for one collider between its OnEnable and OnDestroy.
struct ColliderRec {
  Collider2D* collider = nullptr;
  GameObject* go = nullptr;  // the collider's object, read every step
  BodyRec* body = nullptr;   // the body holding its fixtures, if any
  std::vector<b2Fixture*> fixtures;
  Affine2 placement{};         // collider local space -> body space, as last built
  uint64_t syncedVersion = 0;  // transform version the fixtures were built or checked at
  bool onBodyObject = false;   // on the body's own object: its moves are the body's
  int layer = 0;
  bool wanted = false;  // enabled on an active object
  bool dirty = false;   // queued for a rebuild
  bool warned = false;  // "no usable shape" logged once
  Affine2 found{};      // placement last found by a step's check
  const BodyRec* foundOn = nullptr;
  uint64_t foundAt = 0;    // that step's serial
  Watch* watch = nullptr;  // of the collider's transform
  size_t probe = 0;        // its entry in the world's layer probes
  Receivers receivers;     // of the collider's object
};

// One b2Body: a rigidbody's, or the static body of a collider without one.
struct BodyRec {
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  GameObject* go = nullptr;  // its transform is the body's pose
  std::vector<ColliderRec*> colliders;
  uint64_t syncedVersion = 0;
  bool hasMoveTarget = false;
  Vec2 moveTarget;
  Watch* watch = nullptr;  // of its transform
  size_t index = 0;        // in the world's list of bodies: the order bodies are checked in
  Receivers receivers;     // of the rigidbody's object
};

}  // namespace physics_internal

using physics_internal::BodyRec;
using physics_internal::ColliderRec;
using physics_internal::Receivers;
using physics_internal::Watch;

namespace {

constexpr float kMinRadius = 1e-4f;
constexpr float kMinArea = 1e-6f;
// A little above the distance at which Box2D welds polygon points, so that
// what passes our checks never trips its own.
constexpr float kWeldDistance = 0.6f * b2_linearSlop;
constexpr int kLayers = 32;
constexpr size_t kSparePairs = 256;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
int LayerIndex(int layer) { return layer >= 0 && layer < kLayers ? layer : 0; }
bool InMask(int layerMask, int layer) { return (static_cast<uint32_t>(layerMask) >> layer) & 1u; }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

ColliderRec* RecOf(b2Fixture* f) { return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer); }

// A body's frame: the object's world position and rotation, without scale.
Affine2 PoseOf(const Transform& t) { return Affine2::TRS(t.position().xy(), t.rotation(), {1, 1}); }

bool NearlyEqual(const Affine2& x, const Affine2& y) {
  constexpr float e = 1e-5f;
  return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
         std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Area of the convex hull of the points (monotone chain), 0 when degenerate.
float HullArea(const b2Vec2* pts, int n) {
  std::array<Vec2, b2_maxPolygonVertices> p{};
  n = std::clamp(n, 0, b2_maxPolygonVertices);
  // Insertion sort by x then y: at most eight points.
  for (int i = 0; i < n; ++i) {
    Vec2 v = FromB2(pts[i]);
    int j = i;
    for (; j > 0; --j) {
      Vec2 u = p[static_cast<size_t>(j - 1)];
      if (u.x < v.x || (u.x == v.x && u.y <= v.y)) break;
      p[static_cast<size_t>(j)] = u;
    }
    p[static_cast<size_t>(j)] = v;
  }
  std::array<Vec2, 2 * b2_maxPolygonVertices> h{};
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(h[static_cast<size_t>(k - 2)], h[static_cast<size_t>(k - 1)],
                           p[static_cast<size_t>(i)]) <= 0)
      --k;
    h[static_cast<size_t>(k++)] = p[static_cast<size_t>(i)];
  }
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(h[static_cast<size_t>(k - 2)], h[static_cast<size_t>(k - 1)],
                               p[static_cast<size_t>(i)]) <= 0)
      --k;
    h[static_cast<size_t>(k++)] = p[static_cast<size_t>(i)];
  }
  float area = 0;
  for (int i = 0; i + 1 < k; ++i) {
    Vec2 a = h[static_cast<size_t>(i)], b = h[static_cast<size_t>(i + 1)];
    area += a.x * b.y - a.y * b.x;
  }
  return std::fabs(area) * 0.5f;
}

// Topmost first: nearer the camera (smaller z), then the later created.
void SortTopmost(std::vector<Collider2D*>& list) {
  if (list.size() < 2) return;
  std::vector<std::tuple<float, int64_t, Collider2D*>> keyed;
  keyed.reserve(list.size());
  for (Collider2D* c : list) keyed.emplace_back(c->transform().position().z, -c->instanceId(), c);
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < list.size(); ++i) list[i] = std::get<2>(keyed[i]);
}

struct PairKey {
  int64_t a, b;
  auto operator<=>(const PairKey&) const = default;
};

struct PairSide {
  Collider2D* collider = nullptr;    // kept readable by `pins` once destroyed
  Rigidbody2D* rigidbody = nullptr;  // valid while the pair touches
  Ref<Rigidbody2D> rigidbodyRef;     // for an exit that may come after it is gone
  std::vector<std::shared_ptr<Object>> pins;
};

// Two colliders that touch (or just stopped): side `a` is the older one.
struct Pair {
  PairSide a, b;
  std::vector<b2Contact*> contacts;         // touching contacts between their fixtures
  std::vector<ContactPoint2D> enterPoints;  // as seen from a, when they met
  Vec2 relativeVelocity;                    // b's velocity minus a's, last seen
  bool trigger = false;
  bool entered = false;  // enter delivered
  bool began = false;    // a contact began since the last delivery
  bool done = false;
};

enum class Phase { Enter, Stay, Exit };

unsigned HookBit(Phase phase, bool trigger) {
  if (trigger)
    return phase == Phase::Enter  ? Behaviour::kTriggerEnter
           : phase == Phase::Stay ? Behaviour::kTriggerStay
                                  : Behaviour::kTriggerExit;
  return phase == Phase::Enter  ? Behaviour::kCollisionEnter
         : phase == Phase::Stay ? Behaviour::kCollisionStay
                                : Behaviour::kCollisionExit;
}

const char* HookName(Phase phase, bool trigger) {
  if (trigger)
    return phase == Phase::Enter  ? "OnTriggerEnter2D"
           : phase == Phase::Stay ? "OnTriggerStay2D"
                                  : "OnTriggerExit2D";
  return phase == Phase::Enter  ? "OnCollisionEnter2D"
         : phase == Phase::Stay ? "OnCollisionStay2D"
                                : "OnCollisionExit2D";
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  Impl(PhysicsWorld& owner, Engine& e) : self(&owner), engine(&e), world(b2Vec2(0.0f, -9.81f)) {
    layerMatrix.fill(~0u);
    world.SetContactListener(this);
    world.SetContactFilter(this);
  }

  PhysicsWorld* self;
  Engine* engine;
  b2World world;
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<BodyRec*> movers;  // rigidbody bodies: the only ones written back
  std::vector<ColliderRec*> dirty;
  // What tells a step which bodies to check: the watched transforms that changed, and each
  // collider's object with the layer it had when last looked at (layers are plain values).
  std::unordered_map<Transform*, std::unique_ptr<Watch>> watches;
  std::vector<Watch*> changed;
  struct LayerProbe {
    const GameObject* go;
    ColliderRec* rec;
    int seen;
  };
  std::vector<LayerProbe> probes;
  uint64_t stepSerial = 0;
  bool flushingStep = false;      // the rebuilds right after a step's checks
  std::vector<uint64_t> toCheck;  // a bit per entry of `bodies`, set while a step gathers them
  std::vector<Collider2D::Shape> shapeScratch;
  std::array<uint32_t, kLayers> layerMatrix{};
  int velocityIterations = 8;
  int positionIterations = 3;
  std::map<PairKey, Pair> pairs;
  // Nodes of pairs that ended, emptied, for the next contacts: a ball meets a new cell every few
  // steps, and a fresh node would allocate itself and its two lists each time.
  std::vector<std::map<PairKey, Pair>::node_type> sparePairs;
  Collision2D collisionA, collisionB;
  std::array<Receivers, 4> scratch;
  bool delivering = false;
  // Records that went while handlers ran; their listener lists may be in use.
  std::vector<std::unique_ptr<ColliderRec>> retiredColliders;
  std::vector<std::unique_ptr<BodyRec>> retiredBodies;

  // --- Box2D callbacks: bookkeeping only, never game code. ---
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    ColliderRec* ra = RecOf(fa);
    ColliderRec* rb = RecOf(fb);
    if (!ra || !rb) return true;
    return (layerMatrix[static_cast<size_t>(ra->layer)] >> rb->layer) & 1u;
  }

  void BeginContact(b2Contact* c) override {
    ColliderRec* ra = RecOf(c->GetFixtureA());
    ColliderRec* rb = RecOf(c->GetFixtureB());
    if (!ra || !rb || ra->collider == rb->collider) return;
    bool flip = ra->collider->instanceId() > rb->collider->instanceId();
    ColliderRec* lo = flip ? rb : ra;
    ColliderRec* hi = flip ? ra : rb;
    Pair& p = PairFor(PairKey{lo->collider->instanceId(), hi->collider->instanceId()});
    bool first = p.contacts.empty();
    if (first) {
      SetSide(p.a, *lo);
      SetSide(p.b, *hi);
      p.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    }
    p.contacts.push_back(c);
    p.began = true;
    if (first && !p.entered) {
      // What the enter reports: the impact, before the step's response.
      p.enterPoints.clear();
      if (!p.trigger) AppendPoints(p, c, p.enterPoints);
      p.relativeVelocity = RelativeVelocity(p, c);
    }
  }

  void EndContact(b2Contact* c) override {
    ColliderRec* ra = RecOf(c->GetFixtureA());
    ColliderRec* rb = RecOf(c->GetFixtureB());
    if (!ra || !rb || ra->collider == rb->collider) return;
    int64_t ia = ra->collider->instanceId(), ib = rb->collider->instanceId();
    auto it = pairs.find(ia < ib ? PairKey{ia, ib} : PairKey{ib, ia});
    if (it == pairs.end()) return;
    Pair& p = it->second;
    auto at = std::find(p.contacts.begin(), p.contacts.end(), c);
    if (at == p.contacts.end()) return;
    // The last one to end gives the exit its velocity.
    if (p.contacts.size() == 1 && !p.trigger) p.relativeVelocity = RelativeVelocity(p, c);
    p.contacts.erase(at);
  }

  // The pair of the key, a new (default) one if they did not touch yet.
  Pair& PairFor(const PairKey& key) {
    auto at = pairs.lower_bound(key);
    if (at != pairs.end() && at->first == key) return at->second;
    if (sparePairs.empty()) return pairs.emplace_hint(at, key, Pair{})->second;
    auto node = std::move(sparePairs.back());
    sparePairs.pop_back();
    node.key() = key;
    return pairs.insert(at, std::move(node))->second;
  }

  // Takes an ended pair out of the map. Its parts are let go in the order its destruction would
  // (a pin may be the last hold on an object), and its node is kept, emptied, for a new pair.
  std::map<PairKey, Pair>::iterator RetirePair(std::map<PairKey, Pair>::iterator it) {
    auto next = std::next(it);
    auto node = pairs.extract(it);
    Pair& p = node.mapped();
    p.enterPoints.clear();
    p.contacts.clear();
    for (PairSide* side : {&p.b, &p.a}) {
      side->pins.clear();
      side->rigidbodyRef.reset();
      side->rigidbody = nullptr;
      side->collider = nullptr;
    }
    p.relativeVelocity = Vec2{};
    p.trigger = p.entered = p.began = p.done = false;
    if (sparePairs.size() < kSparePairs) sparePairs.push_back(std::move(node));
    return next;
  }

  static void SetSide(PairSide& side, const ColliderRec& rec) {
    side.collider = rec.collider;
    Rigidbody2D* rb = rec.body ? rec.body->rigidbody : nullptr;
    if (side.rigidbody != rb || side.rigidbodyRef.get() != rb) {
      side.rigidbody = rb;
      side.rigidbodyRef = Ref<Rigidbody2D>(rb);
    }
  }

  static bool SideIsFixtureA(const Pair& p, b2Contact* c) {
    return RecOf(c->GetFixtureA())->collider == p.a.collider;
  }

  // b's velocity minus a's.
  static Vec2 RelativeVelocity(const Pair& p, b2Contact* c) {
    Vec2 va = FromB2(c->GetFixtureA()->GetBody()->GetLinearVelocity());
    Vec2 vb = FromB2(c->GetFixtureB()->GetBody()->GetLinearVelocity());
    return SideIsFixtureA(p, c) ? vb - va : va - vb;
  }

  // Contact points with normals pointing from b toward a.
  static void AppendPoints(const Pair& p, b2Contact* c, std::vector<ContactPoint2D>& out) {
    int n = c->GetManifold()->pointCount;
    if (n <= 0) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B.
    Vec2 normal = FromB2(wm.normal) * (SideIsFixtureA(p, c) ? -1.0f : 1.0f);
    for (int i = 0; i < n; ++i) out.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
  }

  // --- Watches ---
  Watch* WatchOf(Transform& t) {
    auto& slot = watches[&t];
    if (!slot) {
      slot = std::make_unique<Watch>();
      slot->transform = &t;
      slot->changed = &changed;
      t.setListener(slot.get());
      // Only a transform whose version was read is told of its next change.
      (void)t.version();
    }
    return slot.get();
  }

  void Unwatch(Watch* w) {
    if (!w->bodies.empty() || !w->colliders.empty()) return;
    if (w->transform->listener() == w) w->transform->setListener(nullptr);
    if (w->queued) std::erase(changed, w);
    watches.erase(w->transform);
  }

  // The collider is gone: no watch or layer probe of it is left.
  void Forget(ColliderRec& cr) {
    if (Watch* w = cr.watch) {
      cr.watch = nullptr;
      std::erase(w->colliders, &cr);
      Unwatch(w);
    }
    size_t at = cr.probe;
    if (at < probes.size() && probes[at].rec == &cr) {
      probes[at] = probes.back();
      probes[at].rec->probe = at;
      probes.pop_back();
    }
  }

  // Whether the body's transform hangs nothing but the body and its own shapes.
  static bool OnlyItself(const Watch& w, const BodyRec* br) {
    if (w.bodies.size() != 1 || w.bodies.front() != br) return false;
    for (const ColliderRec* cr : w.colliders)
      if (cr->body && cr->body != br) return false;
    return true;
  }

  // While the world writes a body's pose back, a transform that hangs nothing but the body and its
  // own shapes does not tell of it: the body reads the version right after, so the next step would
  // find nothing to do there. The transforms below still tell of the move.
  struct OwnWrite {
    Transform* hushed = nullptr;
    Watch* watch = nullptr;
    explicit OwnWrite(const BodyRec& br) {
      Watch* w = br.watch;
      if (!w || w->queued || !OnlyItself(*w, &br) || w->transform->listener() != w) return;
      watch = w;
      hushed = w->transform;
      hushed->setListener(nullptr);
    }
    ~OwnWrite() {
      if (hushed) hushed->setListener(watch);
    }
    OwnWrite(const OwnWrite&) = delete;
    OwnWrite& operator=(const OwnWrite&) = delete;
  };

  void QueueCheck(const BodyRec& br) { toCheck[br.index >> 6] |= uint64_t{1} << (br.index & 63); }

  // --- Bodies ---
  void SyncPose(BodyRec& br) {
    Transform& t = br.go->transform();
    br.syncedVersion = t.version();
    Vec2 p = t.position().xy();
    float angle = t.rotation() * kDeg2Rad;
    if (!Finite(p) || !std::isfinite(angle)) {
      Log::Warning("physics: " + br.go->name() + " has a non-finite pose; its body stays where it was");
      return;
    }
    b2Body* b = br.body;
    const b2Transform& xf = b->GetTransform();
    if (xf.p.x == p.x && xf.p.y == p.y && b->GetAngle() == angle) return;
    b->SetTransform(ToB2(p), angle);
    // Box2D leaves sleeping bodies where they were touching; a teleport must
    // let their contacts end (or move what rests on a moved static body).
    if (b->GetType() != b2_staticBody) {
      b->SetAwake(true);
    } else {
      for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
  }

  static bool HasFixtures(const BodyRec& br) { return br.body->GetFixtureList() != nullptr; }

  void UpdateBodyEnabled(BodyRec& br) {
    bool want = HasFixtures(br) &&
                (!br.rigidbody || (br.rigidbody->isActiveAndEnabled() && br.rigidbody->simulated_));
    if (want == br.body->IsEnabled()) return;
    if (want) SyncPose(br);  // the transform may have moved while it was away
    br.body->SetEnabled(want);
  }

  // Keeps a set mass whatever the shapes, unless the rigidbody asks for densities.
  static void ApplyMass(BodyRec& br) {
    b2Body* b = br.body;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    Rigidbody2D* rb = br.rigidbody;
    if (!rb || rb->useAutoMass_) return;
    float m = std::max(rb->mass_, 1e-4f);
    b2MassData md;
    b->GetMassData(&md);
    float cc = b2Dot(md.center, md.center);
    float iCenter = md.I - md.mass * cc;
    float scale = md.mass > 0 ? m / md.mass : 1.0f;
    float iScaled = iCenter * scale;
    md.mass = m;
    // Box2D takes inertia about the body origin; too little left after the
    // shift would fail its check, so treat that as no rotational inertia.
    md.I = iScaled > 1e-7f * std::max(1.0f, m * cc) ? iScaled + m * cc : 0.0f;
    b->SetMassData(&md);
  }

  BodyRec* EnsureBody(Rigidbody2D& rb) {
    if (rb.rec_) return rb.rec_;
    auto up = std::make_unique<BodyRec>();
    BodyRec* br = up.get();
    br->rigidbody = &rb;
    br->go = &rb.gameObject();
    b2BodyDef def;
    def.type = ToB2(rb.type_);
    def.linearVelocity = rb.type_ == RigidbodyType2D::Static ? b2Vec2(0, 0) : ToB2(rb.velocity_);
    def.angularVelocity = rb.type_ == RigidbodyType2D::Static ? 0.0f : rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.fixedRotation_;
    def.enabled = false;  // until it has a shape
    br->body = world.CreateBody(&def);
    AddBody(std::move(up));
    SyncPose(*br);
    rb.rec_ = br;
    rb.world_ = self;
    movers.push_back(br);
    return br;
  }

  BodyRec* CreateStaticBody(ColliderRec& cr) {
    auto up = std::make_unique<BodyRec>();
    BodyRec* br = up.get();
    br->go = &cr.collider->gameObject();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.enabled = false;
    br->body = world.CreateBody(&def);
    AddBody(std::move(up));
    SyncPose(*br);
    return br;
  }

  void AddBody(std::unique_ptr<BodyRec> up) {
    BodyRec* br = up.get();
    br->index = bodies.size();
    br->watch = WatchOf(br->go->transform());
    br->watch->bodies.push_back(br);
    bodies.push_back(std::move(up));
  }

  void DestroyBody(BodyRec* br) {
    // Box2D frees the fixtures with the body; its contacts end first.
    for (ColliderRec* cr : br->colliders) {
      for (b2Fixture* f : cr->fixtures) br->body->DestroyFixture(f);
      cr->fixtures.clear();
      cr->body = nullptr;
      if (cr->wanted) MarkDirty(*cr);
    }
    br->colliders.clear();
    world.DestroyBody(br->body);
    if (br->rigidbody) br->rigidbody->rec_ = nullptr;
    std::erase(movers, br);
    if (Watch* w = br->watch) {
      br->watch = nullptr;
      std::erase(w->bodies, br);
      Unwatch(w);
    }
    size_t at = br->index;
    if (at < bodies.size() && bodies[at].get() == br) {
      std::swap(bodies[at], bodies.back());
      bodies[at]->index = at;
      if (delivering) retiredBodies.push_back(std::move(bodies.back()));
      bodies.pop_back();
    }
  }

  // --- Colliders ---
  void MarkDirty(ColliderRec& cr) {
    if (cr.dirty) return;
    cr.dirty = true;
    dirty.push_back(&cr);
  }

  void DestroyFixtures(ColliderRec& cr) {
    if (!cr.body) return;
    b2Body* b = cr.body->body;
    // What rested on these shapes must notice they are gone (or rebuilt).
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
      if (RecOf(e->contact->GetFixtureA()) == &cr || RecOf(e->contact->GetFixtureB()) == &cr)
        e->other->SetAwake(true);
    for (b2Fixture* f : cr.fixtures) b->DestroyFixture(f);
    cr.fixtures.clear();
  }

  // Takes the collider out of its body (a static body of its own goes with it).
  void Detach(ColliderRec& cr) {
    BodyRec* br = cr.body;
    if (!br) return;
    DestroyFixtures(cr);
    std::erase(br->colliders, &cr);
    cr.body = nullptr;
    if (!br->rigidbody) {
      DestroyBody(br);
      return;
    }
    ApplyMass(*br);
    UpdateBodyEnabled(*br);
  }

  static Rigidbody2D* ResolveRigidbody(Collider2D& c) {
    for (Transform* t = &c.transform(); t; t = t->parent())
      if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb->awoken() ? rb : nullptr;
    return nullptr;
  }

  bool MakeFixture(BodyRec& br, ColliderRec& cr, const Collider2D::Shape& s) {
    const Collider2D& c = *cr.collider;
    b2FixtureDef fd;
    fd.density = std::max(0.0f, c.density_);
    fd.friction = std::max(0.0f, c.friction_);
    fd.restitution = std::max(0.0f, c.bounciness_);
    fd.restitutionThreshold = 1.0f;
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&cr);
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (s.kind == Collider2D::Shape::Kind::Circle) {
      if (!(s.radius >= kMinRadius) || !std::isfinite(s.radius) || !Finite(s.center)) return false;
      circle.m_p = ToB2(s.center);
      circle.m_radius = s.radius;
      fd.shape = &circle;
    } else {
      std::array<b2Vec2, b2_maxPolygonVertices> pts{};
      int n = 0;
      for (int i = 0; i < std::min(s.count, b2_maxPolygonVertices); ++i) {
        Vec2 v = s.points[static_cast<size_t>(i)];
        if (!Finite(v)) return false;
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
          unique = (FromB2(pts[static_cast<size_t>(j)]) - v).sqrLength() >= kWeldDistance * kWeldDistance;
        if (unique) pts[static_cast<size_t>(n++)] = ToB2(v);
      }
      if (n < 3 || HullArea(pts.data(), n) < kMinArea) return false;
      polygon.Set(pts.data(), n);
      if (s.radius > 0 && std::isfinite(s.radius)) polygon.m_radius = s.radius;
      fd.shape = &polygon;
    }
    cr.fixtures.push_back(br.body->CreateFixture(&fd));
    return true;
  }

  void Rebuild(ColliderRec& cr) {
    if (!cr.wanted) {
      Detach(cr);
      return;
    }
    Collider2D& c = *cr.collider;
    Rigidbody2D* rb = ResolveRigidbody(c);
    BodyRec* br = nullptr;
    const bool sameBody = cr.body && cr.body->rigidbody == rb;
    if (sameBody) {
      // Same body (its own static one, or the same rigidbody): new shapes only,
      // so the body's other contacts stay as they are.
      DestroyFixtures(cr);
      br = cr.body;
      if (!rb) SyncPose(*br);
    } else {
      Detach(cr);
      br = rb ? EnsureBody(*rb) : CreateStaticBody(cr);
      cr.body = br;
      br->colliders.push_back(&cr);
    }
    Transform& t = c.transform();
    // In a step's rebuilds nothing has moved since the checks, so a placement found there on the
    // same body is the one.
    cr.placement = sameBody && flushingStep && cr.foundAt == stepSerial && cr.foundOn == br
                       ? cr.found
                       : PoseOf(br->go->transform()).Inverse() * t.localToWorld();
    cr.syncedVersion = t.version();
    cr.onBodyObject = &c.gameObject() == br->go;
    cr.layer = LayerIndex(c.gameObject().layer());
    shapeScratch.clear();
    c.BuildShapes(cr.placement, shapeScratch);
    for (const auto& s : shapeScratch) MakeFixture(*br, cr, s);
    if (br->body->GetType() != b2_staticBody) br->body->SetAwake(true);
    if (cr.fixtures.empty() && !cr.warned) {
      // Scaled to nothing is a normal state (a shrink tween); anything else is a setup mistake.
      float det = cr.placement.a * cr.placement.d - cr.placement.b * cr.placement.c;
      if (std::fabs(det) > 1e-8f) {
        cr.warned = true;
        Log::Warning("physics: the collider of " + c.gameObject().name() + " has no usable shape");
      }
    }
    ApplyMass(*br);
    UpdateBodyEnabled(*br);
  }

  // What game code changed on one body since it was last looked at.
  [[gnu::noinline]] void CheckBody(BodyRec& br) {
    uint64_t v = br.go->transform().version();
    bool moved = v != br.syncedVersion;
    if (moved) {
      if (br.body->IsEnabled())
        SyncPose(br);
      else
        br.syncedVersion = v;  // posed when it comes back
    }
    for (ColliderRec* cr : br.colliders) {
      if (cr->dirty) continue;
      GameObject& go = *cr->go;
      int layer = LayerIndex(go.layer());
      if (layer != cr->layer) {
        cr->layer = layer;
        for (b2Fixture* f : cr->fixtures) f->Refilter();
      }
      if (cr->onBodyObject) {
        if (moved && PlacementChanged(*cr)) MarkDirty(*cr);
        continue;
      }
      uint64_t cv = go.transform().version();
      if (cv == cr->syncedVersion) continue;
      cr->syncedVersion = cv;
      if (PlacementChanged(*cr)) MarkDirty(*cr);
    }
  }

  void FlushDirty() {
    // Rebuilds never queue more rebuilds, but index in case that changes.
    for (size_t i = 0; i < dirty.size(); ++i) {
      ColliderRec* cr = dirty[i];
      cr->dirty = false;
      Rebuild(*cr);
    }
    dirty.clear();
  }

  // Has the collider's shape moved or scaled relative to its body?
  // The placement found is kept for the rebuild that may follow in the same step.
  bool PlacementChanged(ColliderRec& cr) {
    Affine2 now = PoseOf(cr.body->go->transform()).Inverse() * cr.collider->transform().localToWorld();
    cr.found = now;
    cr.foundOn = cr.body;
    cr.foundAt = stepSerial;
    return !NearlyEqual(now, cr.placement);
  }

  // --- Contact delivery ---
  // A destroyed object hears nothing more; a collider destroyed on its own
  // still lets its object's behaviours hear the exit.
  static bool Gone(const PairSide& s) { return s.collider->gameObject().destroyRequested(); }
  static bool LeftWorld(const PairSide& s) {
    return Gone(s) || s.collider->destroyRequested() || !s.collider->rec_ || !s.collider->rec_->wanted;
  }

  // Who hears one side of a pair: the collider's object and, when the
  // rigidbody sits elsewhere, the rigidbody's object.
  struct Listeners {
    GameObject* go = nullptr;
    Receivers* own = nullptr;
    GameObject* bodyGo = nullptr;
    Receivers* body = nullptr;
    int count() const { return (own ? own->count : 0) + (body ? body->count : 0); }
    bool MayHear(unsigned hook) const { return (own && own->MayHear(hook)) || (body && body->MayHear(hook)); }
  };

  // Lists come from the records; a side whose records are gone (its collider
  // or rigidbody destroyed) uses the scratch lists.
  static Listeners ListenersOf(const PairSide& side, bool touching, Receivers& scratchOwn,
                               Receivers& scratchBody) {
    Listeners l;
    if (Gone(side)) return l;
    l.go = &side.collider->gameObject();
    l.own = side.collider->rec_ ? &side.collider->rec_->receivers : &scratchOwn;
    l.own->Refresh(*l.go);
    Rigidbody2D* rb = touching ? side.rigidbody : side.rigidbodyRef.get();
    if (rb && &rb->gameObject() != l.go && !rb->gameObject().destroyRequested()) {
      l.bodyGo = &rb->gameObject();
      l.body = rb->rec_ ? &rb->rec_->receivers : &scratchBody;
      l.body->Refresh(*l.bodyGo);
    }
    return l;
  }

  template <class Fn>
  static void CallAll(GameObject& go, const Receivers& r, const char* hook, Fn& fn) {
    if (r.count == 0) return;
    bool active = go.activeInHierarchy();
    // The list is not refreshed while handlers run, and its components stay
    // in memory until the frame's destroys, whatever the handlers do.
    for (Behaviour* b : r.listeners) {
      if (!active || go.destroyRequested()) return;
      if (b->destroyRequested() || !b->enabled() || !b->awoken()) continue;
      try {
        fn(*b);
      } catch (const std::exception& ex) {
        Log::Error(std::string(hook) + " of " + go.name() + " failed: " + ex.what());
      } catch (...) {
        Log::Error(std::string(hook) + " of " + go.name() + " failed");
      }
      active = go.activeInHierarchy();
    }
  }

  template <class Fn>
  static void CallSide(const Listeners& l, const char* hook, Fn&& fn) {
    if (l.own) CallAll(*l.go, *l.own, hook, fn);
    if (l.body) CallAll(*l.bodyGo, *l.body, hook, fn);
  }

  void Send(Pair& p, Phase phase, bool touching) {
    Listeners la = ListenersOf(p.a, touching, scratch[0], scratch[1]);
    Listeners lb = ListenersOf(p.b, touching, scratch[2], scratch[3]);
    if (la.count() == 0 && lb.count() == 0) return;  // nobody listens
    // Nobody with a handler for this hook: calling the default ones would change nothing.
    const unsigned bit = HookBit(phase, p.trigger);
    if (!la.MayHear(bit) && !lb.MayHear(bit)) {
      if (phase == Phase::Stay && !p.trigger) p.relativeVelocity = RelativeVelocity(p, p.contacts.front());
      return;
    }
    const char* hook = HookName(phase, p.trigger);
    if (p.trigger) {
      Collider2D* ca = p.a.collider;
      Collider2D* cb = p.b.collider;
      auto call = [phase](Behaviour& b, Collider2D& other) {
        if (phase == Phase::Enter)
          b.OnTriggerEnter2D(other);
        else if (phase == Phase::Stay)
          b.OnTriggerStay2D(other);
        else
          b.OnTriggerExit2D(other);
      };
      CallSide(la, hook, [&](Behaviour& b) { call(b, *cb); });
      if (!Gone(p.b)) CallSide(lb, hook, [&](Behaviour& b) { call(b, *ca); });
      return;
    }
    Collision2D& A = collisionA;  // delivered to side a
    Collision2D& B = collisionB;
    Rigidbody2D* rbA = touching ? p.a.rigidbody : p.a.rigidbodyRef.get();
    Rigidbody2D* rbB = touching ? p.b.rigidbody : p.b.rigidbodyRef.get();
    A.collider = p.b.collider;
    A.rigidbody = rbB;
    A.gameObject = &p.b.collider->gameObject();
    A.otherCollider = p.a.collider;
    A.otherRigidbody = rbA;
    B.collider = p.a.collider;
    B.rigidbody = rbA;
    B.gameObject = &p.a.collider->gameObject();
    B.otherCollider = p.b.collider;
    B.otherRigidbody = rbB;
    A.contacts.clear();
    if (phase == Phase::Enter) {
      A.contacts = p.enterPoints;
    } else if (phase == Phase::Stay) {
      for (b2Contact* c : p.contacts) AppendPoints(p, c, A.contacts);
      p.relativeVelocity = RelativeVelocity(p, p.contacts.front());
    }
    B.contacts.resize(A.contacts.size());
    for (size_t i = 0; i < A.contacts.size(); ++i)
      B.contacts[i] = {A.contacts[i].point, -A.contacts[i].normal, A.contacts[i].separation};
    A.relativeVelocity = p.relativeVelocity;
    B.relativeVelocity = -p.relativeVelocity;
    auto call = [phase](Behaviour& b, const Collision2D& c) {
      if (phase == Phase::Enter)
        b.OnCollisionEnter2D(c);
      else if (phase == Phase::Stay)
        b.OnCollisionStay2D(c);
      else
        b.OnCollisionExit2D(c);
    };
    CallSide(la, hook, [&](Behaviour& b) { call(b, A); });
    if (!Gone(p.b)) CallSide(lb, hook, [&](Behaviour& b) { call(b, B); });
  }

  void Deliver(Pair& p) {
    bool touching = !p.contacts.empty();
    bool began = p.began;
    p.began = false;
    if (!p.entered) {
      if (!touching && (!began || LeftWorld(p.a) || LeftWorld(p.b))) {
        p.done = true;
        return;
      }
      p.entered = true;
      Send(p, Phase::Enter, touching);
      if (!touching) {
        Send(p, Phase::Exit, false);
        p.done = true;
      }
    } else if (touching) {
      Send(p, Phase::Stay, true);
    } else {
      Send(p, Phase::Exit, false);
      p.done = true;
    }
  }

  // A destroyed collider (and its parents) stays readable until its pairs have
  // delivered their exits.
  void PinPairsOf(Collider2D& c) {
    for (auto& [key, p] : pairs) {
      PairSide* s = p.a.collider == &c ? &p.a : p.b.collider == &c ? &p.b : nullptr;
      if (!s || !s->pins.empty()) continue;
      if (auto self = c.weak_from_this().lock()) s->pins.push_back(std::move(self));
      for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto go = t->gameObject().weak_from_this().lock()) s->pins.push_back(std::move(go));
    }
  }

  // --- Queries ---
  struct FixtureQuery : b2QueryCallback {
    std::function<void(b2Fixture*)> visit;
    bool ReportFixture(b2Fixture* f) override {
      visit(f);
      return true;
    }
  };

  template <class Test>
  std::vector<Collider2D*> Overlap(const b2AABB& box, int layerMask, Test&& test) {
    std::vector<Collider2D*> out;
    FixtureQuery q;
    q.visit = [&](b2Fixture* f) {
      ColliderRec* r = RecOf(f);
      if (!r || !InMask(layerMask, r->layer) || !test(f)) return;
      if (std::find(out.begin(), out.end(), r->collider) == out.end()) out.push_back(r->collider);
    };
    world.QueryAABB(&q, box);
    SortTopmost(out);
    return out;
  }
};

// ---------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.FindSystem<PhysicsWorld>()) return w;
  std::unique_ptr<PhysicsWorld> w(new PhysicsWorld(engine));
  PhysicsWorld* raw = w.get();
  engine.AdoptSystem(std::move(w));
  return raw;
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::Current();
  return e ? Of(*e) : nullptr;
}

PhysicsWorld* PhysicsWorld::For(const GameObject& go) {
  Engine* e = go.scene().engine();
  if (!e) e = Engine::Current();
  return e ? Of(*e) : nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(*this, engine)) {
  // Asks whichever world the current engine has, so it never reaches a dead one.
  WorldPicker::Set([](Vec2 p) {
    Engine* e = Engine::Current();
    PhysicsWorld* w = e ? e->FindSystem<PhysicsWorld>() : nullptr;
    return w ? w->Pick(p) : std::vector<GameObject*>{};
  });
}

PhysicsWorld::~PhysicsWorld() {
  Impl& m = *impl_;
  m.engine->RemoveSystem(this);
  // Normally every component has gone already; anything left forgets the world.
  for (auto& cr : m.colliders) {
    cr->collider->world_ = nullptr;
    cr->collider->rec_ = nullptr;
  }
  for (auto& br : m.bodies)
    if (br->rigidbody) {
      br->rigidbody->world_ = nullptr;
      br->rigidbody->rec_ = nullptr;
    }
  // Their transforms are still there (their components are), and must not tell a dead world.
  for (auto& [t, w] : m.watches)
    if (t->listener() == w.get()) t->setListener(nullptr);
  m.world.SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) {
  if (!Finite(g)) {
    Log::Warning("physics: ignoring a non-finite gravity");
    return;
  }
  impl_->world.SetGravity(ToB2(g));
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::setIterations(int velocityIterations, int positionIterations) {
  impl_->velocityIterations = std::clamp(velocityIterations, 1, 100);
  impl_->positionIterations = std::clamp(positionIterations, 1, 100);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  Impl& m = *impl_;
  int a = LayerIndex(layerA), b = LayerIndex(layerB);
  auto set = [&](int x, int y) {
    uint32_t bit = 1u << y;
    auto& row = m.layerMatrix[static_cast<size_t>(x)];
    row = ignore ? (row & ~bit) : (row | bit);
  };
  set(a, b);
  set(b, a);
  // Existing contacts are filtered again in the next step.
  for (b2Body* body = m.world.GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  int a = LayerIndex(layerA), b = LayerIndex(layerB);
  return ((impl_->layerMatrix[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, int layerMask) {
  Impl& m = *impl_;
  if (!Finite(point)) return {};
  m.FlushDirty();
  b2AABB box;
  box.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
  b2Vec2 p = ToB2(point);
  return m.Overlap(box, layerMask, [&](b2Fixture* f) { return f->TestPoint(p); });
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  Impl& m = *impl_;
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
  m.FlushDirty();
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(radius, kMinRadius);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  box.lowerBound = ToB2(center - Vec2{circle.m_radius, circle.m_radius});
  box.upperBound = ToB2(center + Vec2{circle.m_radius, circle.m_radius});
  return m.Overlap(box, layerMask, [&](b2Fixture* f) {
    return b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
  });
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  Impl& m = *impl_;
  RaycastHit2D hit;
  Vec2 dir = direction.normalized();
  if (!Finite(origin) || !Finite(dir) || dir.sqrLength() == 0 || !(distance > 0)) return hit;
  distance = std::min(distance, 1e6f);
  m.FlushDirty();
  struct Closest : b2RayCastCallback {
    int mask = 0;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{}, normal{};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      ColliderRec* r = RecOf(f);
      if (!r || !InMask(mask, r->layer)) return -1;  // look through it
      fixture = f;
      point = p;
      normal = n;
      fraction = fr;
      return fr;
    }
  } cb;
  cb.mask = layerMask;
  m.world.RayCast(&cb, ToB2(origin), ToB2(origin + dir * distance));
  if (!cb.fixture) return hit;
  hit.collider = RecOf(cb.fixture)->collider;
  hit.point = FromB2(cb.point);
  hit.normal = FromB2(cb.normal);
  hit.fraction = cb.fraction;
  hit.distance = cb.fraction * distance;
  return hit;
}

std::vector<GameObject*> PhysicsWorld::Pick(Vec2 worldPoint) {
  std::vector<GameObject*> out;
  for (Collider2D* c : OverlapPointAll(worldPoint, ~0)) {
    GameObject* go = &c->gameObject();
    if (std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
  }
  return out;
}

int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (auto& br : impl_->bodies)
    if (br->body->IsEnabled()) ++n;
  return n;
}

int PhysicsWorld::pairCount() const { return static_cast<int>(impl_->pairs.size()); }

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
  Impl& m = *impl_;
  if (!(dt > 0)) return;
  // 1. What game code changed since the last step, body by body: a moved
  // transform moves the body; a new scale, or a child shape moved on its body,
  // rebuilds that shape; a new layer filters the shape's contacts again.
  // Only bodies whose transforms or colliders' objects told of a change are
  // looked at, in the order of the list of bodies, as if every one were.
  ++m.stepSerial;
  m.toCheck.resize((m.bodies.size() + 63) / 64);
  for (Watch* w : m.changed) {
    w->queued = false;
    for (BodyRec* br : w->bodies) m.QueueCheck(*br);
    for (ColliderRec* cr : w->colliders)
      if (cr->body) m.QueueCheck(*cr->body);
  }
  m.changed.clear();
  for (Impl::LayerProbe& p : m.probes) {
    int layer = p.go->layer();
    if (layer == p.seen) continue;
    p.seen = layer;
    if (p.rec->body) m.QueueCheck(*p.rec->body);
  }
  // In the order of the list of bodies; checks add or remove no bodies.
  for (size_t word = 0; word < m.toCheck.size(); ++word)
    for (uint64_t bits = std::exchange(m.toCheck[word], 0); bits; bits &= bits - 1)
      m.CheckBody(*m.bodies[word * 64 + static_cast<size_t>(std::countr_zero(bits))]);
  m.flushingStep = true;
  m.FlushDirty();
  m.flushingStep = false;
  // 3. MovePosition targets.
  for (BodyRec* br : m.movers) {
    if (!br->hasMoveTarget) continue;
    b2Body* b = br->body;
    if (b->GetType() == b2_kinematicBody) {
      b->SetLinearVelocity(ToB2((br->moveTarget - FromB2(b->GetPosition())) / dt));
    } else {
      b->SetTransform(ToB2(br->moveTarget), b->GetAngle());
      br->hasMoveTarget = false;
    }
  }
  m.world.Step(dt, m.velocityIterations, m.positionIterations);
  // 4. Poses back into the transforms.
  for (BodyRec* br : m.movers) {
    b2Body* b = br->body;
    if (br->hasMoveTarget) {
      br->hasMoveTarget = false;
      b->SetLinearVelocity(b2Vec2(0, 0));  // a kinematic sweep ends where it was sent
    }
    // Sleeping bodies are checked too: one that fell asleep in this step moved first.
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    Transform& t = br->go->transform();
    Vec2 p = FromB2(b->GetPosition());
    float deg = b->GetAngle() * kRad2Deg;
    if (!t.parent()) {
      // A root's local pose is its world pose; skip the world-space round trip.
      Vec3 cur = t.localPosition();
      bool rotate = t.localRotation() != deg;
      if (cur.x == p.x && cur.y == p.y && !rotate) continue;
      Impl::OwnWrite own(*br);
      t.setLocalPosition({p, cur.z});
      if (rotate) t.setLocalRotation(deg);
    } else {
      Vec3 cur = t.position();
      bool rotate = t.rotation() != deg;
      if (cur.x == p.x && cur.y == p.y && !rotate) continue;
      Impl::OwnWrite own(*br);
      if (cur.x != p.x || cur.y != p.y) t.setPosition({p, cur.z});
      if (rotate) t.setRotation(deg);
    }
    br->syncedVersion = t.version();
  }
}

void PhysicsWorld::AfterPhysicsStep(Engine&) {
  Impl& m = *impl_;
  if (m.delivering || m.pairs.empty()) return;
  m.delivering = true;
  // No pair is added or removed while handlers run: Box2D only begins
  // contacts inside a step, and only this loop erases.
  for (auto it = m.pairs.begin(); it != m.pairs.end();) {
    m.Deliver(it->second);
    it = it->second.done ? m.RetirePair(it) : std::next(it);
  }
  m.delivering = false;
  m.retiredColliders.clear();
  m.retiredBodies.clear();
}

// --- Collider2D hooks ---

void PhysicsWorld::ColliderEnabled(Collider2D& c) {
  Impl& m = *impl_;
  ColliderRec* cr = c.rec_;
  if (!cr) {
    auto up = std::make_unique<ColliderRec>();
    cr = up.get();
    cr->collider = &c;
    cr->go = &c.gameObject();
    cr->watch = m.WatchOf(c.transform());
    cr->watch->colliders.push_back(cr);
    cr->probe = m.probes.size();
    m.probes.push_back({cr->go, cr, cr->go->layer()});
    m.colliders.push_back(std::move(up));
    c.rec_ = cr;
  }
  cr->wanted = true;
  m.MarkDirty(*cr);
}

void PhysicsWorld::ColliderDisabled(Collider2D& c) {
  if (!c.rec_) return;
  c.rec_->wanted = false;
  impl_->Detach(*c.rec_);
}

void PhysicsWorld::ColliderDestroyed(Collider2D& c) {
  Impl& m = *impl_;
  ColliderRec* cr = c.rec_;
  if (!cr) return;
  cr->wanted = false;
  m.Detach(*cr);
  m.PinPairsOf(c);
  std::erase(m.dirty, cr);
  m.Forget(*cr);
  c.rec_ = nullptr;
  auto it = std::find_if(m.colliders.begin(), m.colliders.end(), [cr](auto& u) { return u.get() == cr; });
  if (it != m.colliders.end()) {
    std::swap(*it, m.colliders.back());
    if (m.delivering) m.retiredColliders.push_back(std::move(m.colliders.back()));
    m.colliders.pop_back();
  }
}

void PhysicsWorld::ColliderChanged(Collider2D& c) {
  if (c.rec_ && c.rec_->wanted) impl_->MarkDirty(*c.rec_);
}

bool PhysicsWorld::ColliderOverlapPoint(const Collider2D& c, Vec2 point) {
  if (!c.rec_ || !Finite(point)) return false;
  impl_->FlushDirty();
  if (!c.rec_ || !c.rec_->body || !c.rec_->body->body->IsEnabled()) return false;
  b2Vec2 p = ToB2(point);
  for (b2Fixture* f : c.rec_->fixtures)
    if (f->TestPoint(p)) return true;
  return false;
}

int PhysicsWorld::ColliderShapeCount(const Collider2D& c) const {
  if (!c.rec_ || !c.rec_->body || !c.rec_->body->body->IsEnabled()) return 0;
  return static_cast<int>(c.rec_->fixtures.size());
}

// --- Rigidbody2D hooks ---

void PhysicsWorld::RigidbodyEnabled(Rigidbody2D& rb) {
  Impl& m = *impl_;
  BodyRec* br = m.EnsureBody(rb);
  // Colliders below that are not on this body yet (static, or built before it woke).
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
    if (c->rec_ && c->rec_->wanted && (!c->rec_->body || c->rec_->body->rigidbody != &rb))
      m.MarkDirty(*c->rec_);
  m.UpdateBodyEnabled(*br);
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody2D& rb) {
  if (rb.rec_) impl_->UpdateBodyEnabled(*rb.rec_);
}

void PhysicsWorld::RigidbodyDestroyed(Rigidbody2D& rb) {
  if (!rb.rec_) return;
  // Its colliders rebuild on whatever holds them now (a parent body or their own).
  impl_->DestroyBody(rb.rec_);
  rb.rec_ = nullptr;
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb, RigidbodyType2D previous) {
  BodyRec* br = rb.rec_;
  if (!br) return;
  b2Body* b = br->body;
  b->SetType(ToB2(rb.type_));
  // Kinematic freezes; dynamic again starts from rest.
  if (rb.type_ != RigidbodyType2D::Dynamic || previous != RigidbodyType2D::Dynamic) {
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAngularVelocity(0);
  }
  br->hasMoveTarget = false;
  Impl::ApplyMass(*br);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  BodyRec* br = rb.rec_;
  if (!br) return;
  b2Body* b = br->body;
  b->SetGravityScale(rb.gravityScale_);
  b->SetLinearDamping(std::max(0.0f, rb.drag_));
  b->SetAngularDamping(std::max(0.0f, rb.angularDrag_));
  if (b->IsFixedRotation() != rb.fixedRotation_) b->SetFixedRotation(rb.fixedRotation_);
  Impl::ApplyMass(*br);
  impl_->UpdateBodyEnabled(*br);
}

Vec2 PhysicsWorld::BodyVelocity(const Rigidbody2D& rb) const {
  return FromB2(rb.rec_->body->GetLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody2D& rb, Vec2 v) { rb.rec_->body->SetLinearVelocity(ToB2(v)); }

float PhysicsWorld::BodyAngularVelocity(const Rigidbody2D& rb) const {
  return rb.rec_->body->GetAngularVelocity() * kRad2Deg;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody2D& rb, float degreesPerSecond) {
  rb.rec_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 PhysicsWorld::BodyPosition(const Rigidbody2D& rb) const {
  const b2Body* b = rb.rec_->body;
  return b->IsEnabled() ? FromB2(b->GetPosition()) : rb.transform().position().xy();
}

float PhysicsWorld::BodyRotation(const Rigidbody2D& rb) const {
  const b2Body* b = rb.rec_->body;
  return b->IsEnabled() ? b->GetAngle() * kRad2Deg : rb.transform().rotation();
}

float PhysicsWorld::BodyMass(const Rigidbody2D& rb) const {
  impl_->FlushDirty();  // shapes added this frame count
  return rb.rec_ ? rb.rec_->body->GetMass() : rb.mass_;
}

void PhysicsWorld::BodyAddForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode) {
  impl_->FlushDirty();  // a body made this frame gets its shapes, and so its place in the world, first
  if (!rb.rec_) return;
  b2Body* b = rb.rec_->body;
  if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    b->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::BodyAddTorque(Rigidbody2D& rb, float torque, ForceMode2D mode) {
  impl_->FlushDirty();
  if (!rb.rec_) return;
  b2Body* b = rb.rec_->body;
  if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

void PhysicsWorld::BodyMoveTo(Rigidbody2D& rb, Vec2 position) {
  rb.rec_->hasMoveTarget = true;
  rb.rec_->moveTarget = position;
}

bool PhysicsWorld::BodyAwake(const Rigidbody2D& rb) const { return rb.rec_->body->IsAwake(); }

void PhysicsWorld::BodyWake(Rigidbody2D& rb) { rb.rec_->body->SetAwake(true); }

}  // namespace platform
