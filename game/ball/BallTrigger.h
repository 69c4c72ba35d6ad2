#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

// On the ball's trigger child: tells the ball about every collider that enters the trigger.
class BallTrigger : public engine::Component {
 public:
  using Void_Collider_Delegate = engine::Event<engine::Collider&>;
  Void_Collider_Delegate OnCarTriggerEnter;

  void OnTriggerEnter(engine::Collider& other) override;
};
