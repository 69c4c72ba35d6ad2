/*
 * Throws the ball up when it runs into the board's trigger. Rest, direction and speed are tested
 * before the random draw, so an entry that fails them uses up no random number.
 */
#include "game/course/RoadBoardItem.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/ball/Ball.h"
#include "game/flow/GameController.h"

Ball* RoadBoardItem::CurrentBall() {
  if (Ball* b = ball.Get()) return b;
  return engine::Service<Ball>();
}

bool RoadBoardItem::CanUseFunc() {
  Ball* b = CurrentBall();
  if (!b || b->IsBallStopFlag) return false;
  const engine::Vec3 v = b->velocity();
  switch (CurType) {
    case BoardType::forward: return v.z > MIN_SPEED;
    case BoardType::left: return v.x > MIN_SPEED;
    case BoardType::right: return v.x < -MIN_SPEED;
  }
  return false;
}

void RoadBoardItem::OnItemFunc(engine::Collider*) {
  if (!CanUseFunc()) return;
  Ball* b = CurrentBall();
  const engine::Vec3 v = b->velocity();
  // Matters for side boards: a ball with v.x 12 and v.z -3 passes the left board's test but is
  // turned away here.
  if (v.z <= 0.0f || glm::length(v) <= MIN_SPEED) return;
  // Of the draws 0 to 99, 0 to 59 lead to a jump.
  if (engine::Random::Range(0, 100) >= JUMP_CHANCE_PERCENT) return;
  // Indexed by BoardType, so the names must follow the enum's order.
  static constexpr const char* kNames[] = {"forward", "left", "right"};
  engine::Log::Info(std::string("Road board jump: ") + kNames[static_cast<int>(CurType)]);
  b->DoRoadBoardJump();
}

void RoadBoardItem::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Ball")) OnItemFunc(&other);
}
