#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

// A pick-up: a ground coin, a bouncer pad, an air coin or a ball door. Acts when the ball enters
// its trigger volume; the trigger is on exactly while the object is active.
class GameItemTool : public engine::Component {
 public:
  enum class ItemType { Gold = 0, Bouncer = 1, AirGold = 2, BallDoor = 3 };

  ItemType CurItemType = ItemType::Gold;
  engine::Ref<engine::Collider> TriggerCollider;

  // What the pick-up does to the ball in flight (nothing while the ball is at rest).
  void OnItemFunc(engine::Collider* ballCollider);

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
