#pragma once
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Object.h"
#include "game/shared/SceneSingleton.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

// Two hint arrows near the kicking spot that rise and fade in a loop while the upgrade tutorial
// is pending. They freeze once the ball has flown past z = 20.
class ArrowAnimation : public SceneSingleton<ArrowAnimation> {
 public:
  int arrowCount = 2;
  float startColor = 0.6f;       // alpha at the bottom of the path
  float maxMoveDistance = 8.0f;  // height of the path, local units
  float moveTime = 2.0f;         // seconds along the path
  std::string colorName = "_Color";
  engine::Color whiteColor = engine::Color::White();
  std::vector<std::shared_ptr<engine::Material>> matsArray;
  std::vector<engine::Transform*> transArray;
  std::vector<float> curTime;
  bool isStop = false;

  // (Re)starts the rising loop.
  void StartAnimation();
  // Stops it where it is.
  void StopAnimation();
  bool IsAnimating() const { return routine_ != 0; }

 protected:
  void Awake() override;

 private:
  engine::Coroutine UpdatePos();
  void Place(size_t i, float pathValue);
  int routine_ = 0;
};
