// The game controller's in-air tap bounce: a tap while the ball is in play makes it jump at its
// next contact within half a second, three times a kick at most.
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/flow/RecordFlag.h"

void GameController::ClickBounceUpdate() {
  if (curBounceTimes > 2) return;
  if (canClickBounce && engine::Runtime::Current().GetInput().GetPointerDown()) {
    SetBounceTimerStart();
    willBounceWhileCollision = true;
  }
  BounceTimerUpdate();
}

void GameController::SetClickBounceEnabled() {
  canClickBounce = true;
}

void GameController::SetClickBounceDisabled() {
  canClickBounce = false;
  if (RecordFlag* flag = engine::Service<RecordFlag>()) flag->HideBest();
}

void GameController::SetCollision() {
  willBounceWhileCollision = false;
  ++curBounceTimes;
}

void GameController::SetBounceTimerStart() {
  counceTimerTime = 0.0f;
  isBounceTimerStart = true;
}

void GameController::BounceTimerUpdate() {
  if (!isBounceTimerStart) return;
  // The test comes before the addition: the tap is valid in every frame that starts under 0.5 s.
  if (counceTimerTime >= BOUNCE_INPUT_VALID_TIME) {
    isBounceTimerStart = false;
    willBounceWhileCollision = false;
  }
  counceTimerTime += engine::Time::DeltaTime();
}

void GameController::ResetClickBounce() {
  canClickBounce = false;
  willBounceWhileCollision = false;
  isBounceTimerStart = false;
  counceTimerTime = 0.0f;
  curBounceTimes = 0;
}
