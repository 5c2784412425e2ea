#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PrefsStore.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
// A long stall must not make the loop spend seconds catching up.
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

Engine::Engine() {
  previous_ = g_current;
  g_current = this;
  Time::Reset();
  Application::SetFocused(true);
  Application::SetPaused(false);
  scene_ = std::make_unique<Scene>(this);
}

Engine::~Engine() {
  scene_->Clear();
  scene_.reset();
  // Adopted systems go after the scene, last added first.
  while (!ownedSystems_.empty()) {
    // Out of the list first, so nothing torn down later finds a dead system.
    RemoveSystem(ownedSystems_.back().get());
    ownedSystems_.pop_back();
  }
  if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::AddSystem(EngineSystem* s) {
  if (s && std::find(systems_.begin(), systems_.end(), s) == systems_.end()) {
    systems_.push_back(s);
    // After every system of the same order: the order a stable sort of the added list gives.
    const int order = s->order();
    sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), order,
                                    [](int o, const EngineSystem* x) { return o < x->order(); }),
                   s);
  }
  found_.clear();
}
void Engine::RemoveSystem(EngineSystem* s) {
  std::erase(systems_, s);
  std::erase(sorted_, s);
  found_.clear();
}

EngineSystem* Engine::AdoptSystem(std::unique_ptr<EngineSystem> s) {
  EngineSystem* raw = s.get();
  if (!raw) return nullptr;
  AddSystem(raw);
  ownedSystems_.push_back(std::move(s));
  return raw;
}

void Engine::AddPointerRouter(PointerRouter* r) {
  if (!r || std::find(routers_.begin(), routers_.end(), r) != routers_.end()) return;
  routers_.push_back(r);
  std::stable_sort(routers_.begin(), routers_.end(),
                   [](PointerRouter* a, PointerRouter* b) { return a->priority() < b->priority(); });
}
void Engine::RemovePointerRouter(PointerRouter* r) { std::erase(routers_, r); }

void Engine::Step(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  auto& t = Time::state();
  t.frameCount = ++frames_;
  t.unscaledDeltaTime = static_cast<float>(realSeconds);
  t.unscaledTime += realSeconds;
  double gameDt = std::min(realSeconds, static_cast<double>(Time::maximumDeltaTime())) * t.timeScale;
  t.deltaTime = static_cast<float>(gameDt);
  t.time += gameDt;
  scene_->routines().SetClock(t.time, t.unscaledTime, frames_);

  // The systems as they were when the frame began (one added meanwhile waits for the next frame),
  // copied into a kept list so a frame allocates nothing; a frame stepped inside another uses its own.
  // Each stage calls only the systems that use it, read from this list, not from the systems.
  std::vector<FrameSystem> nested;
  std::vector<FrameSystem>& systems = stepDepth_ == 0 ? frameSystems_ : nested;
  systems.clear();
  for (EngineSystem* s : sorted_) systems.push_back({s, s->unusedStages()});
  auto each = [&systems](unsigned stage, auto&& call) {
    for (const FrameSystem& f : systems)
      if ((f.unused & stage) == 0) call(*f.system);
  };
  ++stepDepth_;
  // 1. Events and input.
  each(EngineSystem::kPollEvents, [this](EngineSystem& s) { s.PollEvents(*this); });
  Keyboard::TurnOver();
  while (!pointerQueue_.empty()) {
    PointerEvent e = pointerQueue_.front();
    pointerQueue_.pop_front();
    auto routers = routers_;
    for (auto* r : routers)
      if (r->Route(e)) break;
  }
  // 2. Network replies and asset loads.
  each(EngineSystem::kPollServices, [this](EngineSystem& s) { s.PollServices(*this); });
  // 3. Wake and start.
  scene_->RunStarts();
  // 4. Per-frame calls.
  scene_->RunUpdate();
  scene_->RunLateUpdate();
  // 5. Fixed steps on game time.
  fixedAccumulator_ += gameDt;
  const double step = Time::fixedDeltaTime();
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    if (steps >= kMaxFixedStepsPerFrame) continue;  // drop the backlog
    ++steps;
    t.fixedTime += step;
    t.inFixedStep = true;
    scene_->RunFixedUpdate();
    scene_->routines().TickFixed();
    each(EngineSystem::kPhysicsStep,
         [this, step](EngineSystem& s) { s.PhysicsStep(*this, static_cast<float>(step)); });
    each(EngineSystem::kAfterPhysicsStep, [this](EngineSystem& s) { s.AfterPhysicsStep(*this); });
    t.inFixedStep = false;
  }
  fixedStepsLastFrame_ = steps;
  fixedSteps_ += steps;
  // 6. Tweens, timers, routines.
  each(EngineSystem::kAdvance, [this](EngineSystem& s) { s.Advance(*this); });
  scene_->routines().Tick();
  // 7. Deferred destroys.
  scene_->FlushDestroys();
  // 8. Render.
  each(EngineSystem::kRender, [this](EngineSystem& s) { s.Render(*this); });
  --stepDepth_;
}

void Engine::SetFocus(bool focused) {
  if (Application::isFocused() == focused) return;
  Application::SetFocused(focused);
  scene_->BroadcastFocus(focused);
  if (!focused) SyncPreferences();
}

void Engine::SetPaused(bool paused) {
  if (Application::isPaused() == paused) return;
  Application::SetPaused(paused);
  scene_->BroadcastPause(paused);
  if (paused) SyncPreferences();
}

void Engine::NotifyQuit() {
  if (quitSent_) return;
  quitSent_ = true;
  scene_->BroadcastQuit();
  SyncPreferences();
}

void Engine::SyncPreferences() {
  // After the handlers, which often save their last state when the game goes away.
  if (auto* prefs = Context::Get<PrefsStore>()) prefs->Save();
}

}  // namespace platform
