#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Scaled time drives gameplay, fixed steps and scaled timers; unscaled time keeps
// running while the time scale is 0 (a paused game still animates its dialogs).
struct TimeState {
  float deltaTime = 0.0f;               // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0.0f;       // real seconds of this frame
  float timeScale = 1.0f;               // 0 freezes fixed steps and scaled timers
  float fixedDeltaTime = 0.02f;         // scaled seconds of one physics step
  float maximumDeltaTime = 0.3333333f;  // longest frame the loop will simulate
  double time = 0.0;                    // scaled seconds since start (fixed time inside a fixed step)
  double unscaledTime = 0.0;            // real seconds since start
  double fixedTime = 0.0;               // scaled seconds of the completed fixed steps
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  // The wall clock's setting in this runtime (see Clock).
  struct Wall {
    bool pinned = false;
    double pinEpoch = 0.0;
    double pinStartUnscaled = 0.0;
    double offset = 0.0;
  } wall;
};

// Static access to the current runtime's clock, in the style the game code reads it.
class Time {
 public:
  static float DeltaTime() { return state_->inFixedStep ? state_->fixedDeltaTime : state_->deltaTime; }
  static float UnscaledDeltaTime() { return state_->unscaledDeltaTime; }
  static float TimeScale() { return state_->timeScale; }
  static void SetTimeScale(float scale) { state_->timeScale = scale < 0.0f ? 0.0f : scale; }
  static float FixedDeltaTime() { return state_->fixedDeltaTime; }
  static double TimeSinceStart() { return state_->inFixedStep ? state_->fixedTime : state_->time; }
  static double UnscaledTime() { return state_->unscaledTime; }
  static double RealtimeSinceStartup() { return state_->realtimeSinceStartup; }
  static int64_t FrameCount() { return state_->frameCount; }
  static bool InFixedStep() { return state_->inFixedStep; }

  static TimeState& State() { return *state_; }
  // The runtime binds its clock here; a default clock exists before any runtime.
  static void Bind(TimeState* state);

 private:
  static TimeState* state_;
};

}  // namespace engine
