#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

// Swings an object between −MaxAngle and +MaxAngle about its chosen axes (hanging signs, flags).
class RotationAngleAnima : public engine::Component {
 public:
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };

  Style mCurStyle = Style::PingPong;
  bool IsX = false, IsY = false, IsZ = true;
  float Speed = 1.0f;
  // Largest swing in degrees.
  float MaxAngle = 10.0f;
  bool StartAnimation = true;
  engine::Transform* mTrans = nullptr;
  float mFactor = 0.0f;
  float valueangle = 0.0f;

  void Step(float deltaTime);

 protected:
  void Awake() override;
  void Update() override;
};
