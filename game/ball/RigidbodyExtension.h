#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

// Predicts a body's flight by stepping the physics engine's integration rule ahead in chunks of
// whole physics steps, with gravity and linear drag and nothing to hit. Allocation-free.
class RigidbodyExtension {
 public:
  // Reads the body (a kinematic body is predicted from rest without gravity) and predicts.
  static engine::Vec3 CalculateMovement(const engine::Rigidbody& that, int stepCount, float timeBeteenStep,
                                        engine::Vec3 addedSpeed, engine::Vec3 addedForce, int& stepsTaken);
  // Up to 4 × stepCount chunks of 4 × timeBeteenStep physics steps each, from `position` with
  // `velocity` plus `addedSpeed` plus the speed `addedForce` gives in one step; stops at the first
  // chunk that ends below height 0. stepsTaken is that chunk's 0-based index (the last one if
  // none does). Returns the last predicted position.
  static engine::Vec3 CalculateMovement(engine::Vec3 position, engine::Vec3 velocity, engine::Vec3 acc, int stepCount,
                                        float timeBeteenStep, engine::Vec3 addedSpeed, engine::Vec3 addedForce,
                                        float mass, float drag, int& stepsTaken);
  // Advances (x, v) by ⌈deltaTimeCount⌉ physics steps: v ← (v + a·t)·max(0, 1 − t·drag);
  // x ← x + v·t + a·t²/2. Returns {new position, new velocity}.
  static std::array<engine::Vec3, 2> CalculateNewPos(engine::Vec3 x, engine::Vec3 v, engine::Vec3 a, float drag,
                                                     float deltaTimeCount);
};
