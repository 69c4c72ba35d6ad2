#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Ball;

// Which way a road board faces.
enum class BoardType { forward = 0, left = 1, right = 2 };

// A ramp on the road, on an object with a trigger volume: a ball that runs into it fast enough
// and in the board's direction is thrown up in 60 % of the entries.
class RoadBoardItem : public engine::Component {
 public:
  static constexpr float MIN_SPEED = 10.0f;
  static constexpr int JUMP_CHANCE_PERCENT = 60;

  BoardType CurType = BoardType::forward;
  // The ball the board tests; the game controller's when not set.
  engine::Ref<Ball> ball;

  // The direction test: the ball moves the way the board faces, faster than 10.
  bool CanUseFunc();
  // The board's action when the ball enters (the collider is not used).
  void OnItemFunc(engine::Collider* ballCollider);

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  Ball* CurrentBall();
};
