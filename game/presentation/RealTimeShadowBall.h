#pragma once
#include "game/ball/BallShadow.h"
#include "game/presentation/ShadowComponent.h"

// The ball's projected shadow on the ground (layer 15): the ball's layer 12 drawn into a
// 512 × 512 texture, projected along (42, −15, 0) up to 20 units. Made from the template
// "Items/BallRealTimeShadow" when the ball's effects first show; provides the BallShadow while it
// lives.
class RealTimeShadowBall : public ShadowComponent<RealTimeShadowBall, BallShadow, false> {
 public:
  RealTimeShadowBall();
};
