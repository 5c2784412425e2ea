#pragma once
#include <cstdint>

namespace platform {

// Frame time of the running engine. Game time follows the time scale and is
// capped per frame; real (unscaled) time is not. Everything is driven by the
// player loop, so a test or a headless run steps it on a virtual clock.
class Time {
 public:
  static float deltaTime();  // the fixed step inside physics calls
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static double fixedTime();
  static float fixedDeltaTime() { return 0.02f; }
  static float maximumDeltaTime() { return 1.0f / 3.0f; }
  static float timeScale();
  static void setTimeScale(float s);
  static int64_t frameCount();
  static bool inFixedStep();

  // Wall-clock seconds since the Unix epoch: the start instant plus the real
  // time elapsed, so dates move with the (possibly virtual) clock.
  static double Now();
  static void SetEpochAtStart(double epochSeconds);

  struct State {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double epochAtStart = 0;
  };
  static State& state();
  static void Reset();  // a fresh clock for a new engine
};

}  // namespace platform
