#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody;
}

// Picks the time scale of a flight from its predicted length, so short and very long kicks take
// a similar time on screen: 0.8 for short flights up to 3.5 for very long ones.
class Trajectory : public engine::Component {
 public:
  static constexpr int TIMESTEP = 50;  // physics steps a quarter chunk

  int maxStepCount = 150;
  float RunDurationSpeedCap = 3.5f;
  float TimeMultiplier = 1.0f;
  float minTimeSpeed = 0.8f;
  // Used when the scene has no kicker to ask for its wait.
  float defaultKickWaitTime = 0.5f;

  Trajectory();

  // Predicts the flight the force starts and schedules the time-scale change.
  void ScaleTimeToSpeed(const engine::Rigidbody& rigidbody, engine::Vec3 force, int targetDuration);
  // Tweens the time scale to TimeMultiplier over 2 seconds.
  void SetTimeScale();
  // The ball stopped: time scale 1 at once.
  void Reset();
  // The chunk index of the last prediction (−1 before the first).
  int LastChunkCount() const { return lastChunks_; }

 protected:
  void Start() override;

 private:
  engine::TweenHandle tween_;
  int lastChunks_ = -1;
};
