#pragma once
#include "engine/scene/Component.h"
#include "game/shared/GameDefine.h"

// On a roadside object: a hit by the ball raises the object's mission counter, once until the
// road piece re-arms it (or at every hit when IsOnlyOnce is off).
class CheckOnCollision : public engine::Component {
 public:
  GameDefine::MISSIONTYPE StateOption = GameDefine::INVALID;
  bool IsOnlyOnce = true;

  // Re-arms a disarmed counter.
  void SetEnable();
  void OnCollisionEnter(const engine::Collision& collision) override;
};
