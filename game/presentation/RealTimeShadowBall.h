#pragma once
#include <vector>

#include "engine/scene/Runtime.h"
#include "game/ball/BallShadow.h"
#include "game/presentation/ProjectedShadow.h"
#include "game/shared/SceneSingleton.h"

// The ball's projected shadow on the ground (layer 15): the ball's layer 12 drawn into a
// 512 × 512 texture, projected along (42, −15, 0) up to 20 units. Made from the template
// "Items/BallRealTimeShadow" on the first refresh while effects are on; provides the BallShadow
// while it lives.
class RealTimeShadowBall : public SceneSingleton<RealTimeShadowBall>, public BallShadow {
 public:
  RealTimeShadowBall();

  ProjectedShadow shadow;

  void EnableRealTimeShadow() override;
  void DisableRealTimeShadow() override;
  void Reset(const std::vector<engine::GameObject*>& targetRenderObjList) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  engine::Provision<BallShadow> provision_;
};
