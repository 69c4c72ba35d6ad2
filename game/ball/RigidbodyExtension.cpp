/*
 * Predicts where a body will be by repeating a per-step integration rule, without changing the
 * body itself. The first CalculateMovement reads the body's state and hands it to the second,
 * which runs CalculateNewPos chunk by chunk and looks at the height between chunks. The step
 * length is the engine's fixed delta time, so a prediction holds for that setting.
 */
#include "game/ball/RigidbodyExtension.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

engine::Vec3 RigidbodyExtension::CalculateMovement(const engine::Rigidbody& that, int stepCount, float timeBeteenStep,
                                                   engine::Vec3 addedSpeed, engine::Vec3 addedForce, int& stepsTaken) {
  const bool kinematic = that.IsKinematic();
  const engine::Vec3 velocity = kinematic ? engine::Vec3(0.0f) : that.Velocity();
  const engine::Vec3 acc = that.UseGravity() && !kinematic ? engine::Physics::Gravity() : engine::Vec3(0.0f);
  return CalculateMovement(that.Position(), velocity, acc, stepCount, timeBeteenStep, addedSpeed, addedForce,
                           that.Mass(), that.Drag(), stepsTaken);
}

engine::Vec3 RigidbodyExtension::CalculateMovement(engine::Vec3 position, engine::Vec3 velocity, engine::Vec3 acc,
                                                   int stepCount, float timeBeteenStep, engine::Vec3 addedSpeed,
                                                   engine::Vec3 addedForce, float mass, float drag, int& stepsTaken) {
  stepsTaken = 0;
  const float t = engine::Time::FixedDeltaTime();
  // The force acts for one physics step: 100 on a mass of 2 with a step of 0.02 adds a speed of 1.
  // The mass must not be zero.
  engine::Vec3 v = velocity + addedSpeed + (addedForce / mass) * t;
  engine::Vec3 x = position;
  const int chunks = 4 * stepCount;
  for (int i = 0; i < chunks; ++i) {
    const std::array<engine::Vec3, 2> next = CalculateNewPos(x, v, acc, drag, 4.0f * timeBeteenStep);
    x = next[0];
    v = next[1];
    stepsTaken = i;
    // Height is tested at chunk ends, so the returned point can lie below 0 rather than on it.
    if (x.y < 0.0f) break;
  }
  return x;
}

std::array<engine::Vec3, 2> RigidbodyExtension::CalculateNewPos(engine::Vec3 x, engine::Vec3 v, engine::Vec3 a,
                                                                float drag, float deltaTimeCount) {
  const float t = engine::Time::FixedDeltaTime();
  // Clamped so that strong drag stops the body instead of reversing it: a step of 0.02 with a drag
  // of 60 would otherwise give -0.2.
  const float k = std::max(0.0f, 1.0f - t * drag);
  const engine::Vec3 h = 0.5f * a * t * t;
  const engine::Vec3 at = a * t;
  for (float counter = 0.0f; counter < deltaTimeCount; counter += 1.0f) {
    v = (v + at) * k;
    x = x + v * t + h;
  }
  return {x, v};
}
