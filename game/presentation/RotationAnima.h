#pragma once
#include <limits>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

// Spins an object continuously about its chosen axes (wheels, windmills, radar dishes).
class RotationAnima : public engine::Component {
 public:
  enum class Space { World, Self };

  bool IsX = false, IsY = true, IsZ = false;
  // Degrees per second.
  float Speed = 90.0f;
  bool IsWorldSpace = false;
  engine::Transform* mTrans = nullptr;
  Space RotSpace = Space::Self;

  void Step(float deltaTime);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The last step's angle and its rotations about each axis (frames mostly repeat the angle).
  float lastAngle_ = std::numeric_limits<float>::quiet_NaN();
  engine::Quat turn_[3];
};
