/*
 * Counts ball hits towards a mission, with the component's enabled flag as the armed state: a
 * counted hit can clear it and SetEnable sets it again.
 */
#include "game/ball/CheckOnCollision.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameController.h"
#include "game/progression/MissionManager.h"

void CheckOnCollision::SetEnable() {
  if (!Enabled()) SetEnabled(true);
}

void CheckOnCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (!Enabled() || !collision.gameObject) return;
  // The ball's body, or one of its parts, tagged "Ball".
  engine::GameObject* other = collision.gameObject;
  // The part that was hit may lack the tag while its rigidbody's object carries it, so both are
  // checked.
  const bool isBall =
      other->CompareTag("Ball") || (collision.rigidbody && collision.rigidbody->gameObject().CompareTag("Ball"));
  if (!isBall) return;
  if (GameController::HasInstance())
    if (MissionManager* missions = GameController::Instance()->CurMissionManager.Get())
      missions->UpdateMissionValue(StateOption, 1);
  // Disarms even when no mission manager took the hit.
  if (IsOnlyOnce) SetEnabled(false);
}
