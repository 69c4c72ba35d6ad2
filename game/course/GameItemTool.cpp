/*
 * Turns the ball's entry into a pick-up's effect. The trigger lets through objects tagged Ball,
 * and OnItemFunc finds the ball, ignores it at rest and acts by item type. Taken coins and pads on
 * the ground are switched off and handed to the spawner, which later switches them on again.
 */
#include "game/course/GameItemTool.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/course/ItemsToolManager.h"
#include "game/flow/GameController.h"
#include "game/host/MyAnalytics.h"
#include "game/progression/MissionManager.h"

namespace {

// Adds one to a mission's value, and does nothing while there is no game controller or mission
// manager.
void CountMission(GameDefine::MISSIONTYPE type) {
  if (!GameController::HasInstance()) return;
  if (MissionManager* missions = GameController::Instance()->CurMissionManager.Get())
    missions->UpdateMissionValue(type, 1);
}

void PayCoin() {
  if (GameController::HasInstance()) GameController::Instance()->GetMoneyItem();
}

}  // namespace

void GameItemTool::OnEnable() {
  if (engine::Collider* c = TriggerCollider.Get()) c->SetEnabled(true);
}

void GameItemTool::OnDisable() {
  if (engine::Collider* c = TriggerCollider.Get()) c->SetEnabled(false);
}

void GameItemTool::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Ball")) OnItemFunc(&other);
}

void GameItemTool::OnItemFunc(engine::Collider* ballCollider) {
  Ball* ball = ballCollider ? ballCollider->gameObject().GetComponent<Ball>() : nullptr;
  // Falls back to the registered ball when the collider is null or its object carries no Ball
  // component.
  if (!ball) ball = engine::Service<Ball>();
  if (!ball || ball->IsBallStopFlag) return;

  // The road piece and the spawn point, for the item analytics.
  auto logItem = [this] {
    // Relies on the item being a direct child of its spawn point and the point a direct child of
    // the road piece; a missing level is reported as an empty name.
    engine::Transform* point = transform().Parent();
    engine::Transform* road = point ? point->Parent() : nullptr;
    MyAnalytics::ItemToolCal(road ? road->gameObject().Name() : std::string(),
                             point ? point->gameObject().Name() : std::string());
  };
  ItemsToolManager* spawner = ItemsToolManager::Instance();
  switch (CurItemType) {
    case ItemType::Gold:
      PayCoin();
      logItem();
      gameObject().SetActive(false);
      if (spawner) spawner->AddDisableGroundItem(this);
      break;
    case ItemType::Bouncer:
      ball->DoBouncerJump();
      engine::Log::Info("Bouncer hit");
      // One hit counts towards both mission types.
      CountMission(GameDefine::HIT_TRAMP);
      CountMission(GameDefine::ONCE_HIT_TRAMP);
      logItem();
      gameObject().SetActive(false);
      if (spawner) spawner->AddDisableGroundItem(this);
      break;
    // Not handed to the spawner's taken list: air coins are placed anew from the spawner's own
    // AirItemList.
    case ItemType::AirGold:
      PayCoin();
      gameObject().SetActive(false);
      break;
    case ItemType::BallDoor:
      CountMission(GameDefine::CROSS_GOALPOSTS);
      if (spawner) spawner->AddDisableGroundItem(this);
      break;
  }
}
