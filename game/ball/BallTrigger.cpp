/*
 * Hands a collider entering the trigger to the event's subscribers.
 */
#include "game/ball/BallTrigger.h"

#include "engine/physics/Collider.h"

void BallTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!OnCarTriggerEnter.Empty()) OnCarTriggerEnter.Invoke(other);
}
