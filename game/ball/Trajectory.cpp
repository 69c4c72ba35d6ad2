/*
 * Sets the game's time scale for a flight from its predicted length. ScaleTimeToSpeed runs the
 * prediction, stores a clamped multiplier and starts SetTimeScale, after the kicker's wait if
 * there is one. Reset ends a running tween and restores normal time.
 */
#include "game/ball/Trajectory.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/ball/RigidbodyExtension.h"
#include "game/character/PlayerAnimator.h"
#include "game/flow/GameController.h"

Trajectory::Trajectory() {
  // The name must match the string given to Invoke below.
  RegisterMessage("SetTimeScale", [this] { SetTimeScale(); });
}

void Trajectory::Start() {
  TimeMultiplier = 1.0f;
}

void Trajectory::ScaleTimeToSpeed(const engine::Rigidbody& rigidbody, engine::Vec3 force, int targetDuration) {
  int n = -1;
  RigidbodyExtension::CalculateMovement(rigidbody, maxStepCount, static_cast<float>(TIMESTEP), engine::Vec3(0.0f),
                                        force, n);
  lastChunks_ = n;
  // The target is counted in prediction chunks, like n. With a target of 20, 30 chunks give 1.5,
  // 10 give 0.5 raised to 0.8, and 100 give 5 cut to 3.5; a target of 0 takes the cap.
  const float ratio =
      targetDuration != 0 ? static_cast<float>(n) / static_cast<float>(targetDuration) : RunDurationSpeedCap;
  TimeMultiplier = std::min(RunDurationSpeedCap, std::max(minTimeSpeed, ratio));
  float wait = defaultKickWaitTime;
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) wait = kicker->kickWaitTime;
  if (wait > 0.0f)
    Invoke("SetTimeScale", wait);
  else
    SetTimeScale();
}

void Trajectory::SetTimeScale() {
  // Two live tweens would both write the global time scale.
  tween_.Kill();
  tween_ = engine::Tween::To<float>([] { return engine::Time::TimeScale(); },
                                    [](float v) { engine::Time::SetTimeScale(v); }, TimeMultiplier, 2.0f)
               .SetLink(this);
}

void Trajectory::Reset() {
  // A change still under way would otherwise leave the flight's time scale for the next kick.
  tween_.Kill();
  TimeMultiplier = 1.0f;
  engine::Time::SetTimeScale(1.0f);
}
