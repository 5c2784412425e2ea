/*
 * Holds the engine's clock as one shared state that the getters read and state() hands out for
 * writing. Nothing here advances it: the code that steps the clock writes the fields. While
 * inFixedStep is set, deltaTime() and time() answer with the fixed step and the fixed time.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {
double SystemEpoch() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
Time::State g_state{.epochAtStart = SystemEpoch()};
}  // namespace

Time::State& Time::state() { return g_state; }
void Time::Reset() { g_state = State{.epochAtStart = SystemEpoch()}; }

float Time::deltaTime() { return g_state.inFixedStep ? fixedDeltaTime() : g_state.deltaTime; }
float Time::unscaledDeltaTime() { return g_state.unscaledDeltaTime; }
double Time::time() { return g_state.inFixedStep ? g_state.fixedTime : g_state.time; }
double Time::unscaledTime() { return g_state.unscaledTime; }
double Time::realtimeSinceStartup() { return g_state.unscaledTime; }
double Time::fixedTime() { return g_state.fixedTime; }
float Time::timeScale() { return g_state.timeScale; }
// A negative scale or a NaN is stored as 0: std::max keeps its first argument when the comparison
// is false.
void Time::setTimeScale(float s) { g_state.timeScale = std::max(0.0f, s); }
int64_t Time::frameCount() { return g_state.frameCount; }
bool Time::inFixedStep() { return g_state.inFixedStep; }
double Time::Now() { return g_state.epochAtStart + g_state.unscaledTime; }
void Time::SetEpochAtStart(double epochSeconds) { g_state.epochAtStart = epochSeconds; }

}  // namespace platform
