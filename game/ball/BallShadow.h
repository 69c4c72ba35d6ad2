#pragma once
#include <vector>

namespace engine {
class GameObject;
}

// The ball's projected shadow. Provided by RealTimeShadowBall, which the template
// "Items/BallRealTimeShadow" makes. Without a provider the ball makes one from that template when
// its effects are on (and casts none while the template is not registered).
class BallShadow {
 public:
  virtual ~BallShadow() = default;

  virtual void EnableRealTimeShadow() = 0;
  virtual void DisableRealTimeShadow() = 0;
  // Takes the casters (the ball's shown models), fits the shadow to them and enables it.
  virtual void Reset(const std::vector<engine::GameObject*>& targetRenderObjList) = 0;
};
