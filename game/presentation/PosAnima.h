#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

// Moves an object back and forth along its local axes (bobbing pick-ups, sliding signs).
class PosAnima : public engine::Component {
 public:
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };

  Style mCurStyle = Style::PingPong;
  bool IsX = false, IsY = true, IsZ = false;
  // Change of the animation factor per second (1 = one full pass per second).
  float Speed = 1.0f;
  // Offset at factor 1, in local units.
  float Maxoffset = 1.0f;
  bool StartAnimation = true;
  engine::Transform* mTrans = nullptr;
  float mFactor = 0.0f;
  float valueoffset = 0.0f;
  engine::Vec3 StartPos{0.0f};

  // One frame of `deltaTime` seconds (Update runs it with the frame's scaled time).
  void Step(float deltaTime);

 protected:
  void Awake() override;
  void Update() override;
};

// The factor rule shared by PosAnima and RotationAngleAnima: advances `factor` by speed × dt and
// folds, wraps or ends it by style; returns false when a Once pass has just ended.
template <class StyleT>
bool StepAnimationFactor(StyleT style, float& factor, float& speed, float deltaTime);
