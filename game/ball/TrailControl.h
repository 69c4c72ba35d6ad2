#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/shared/Timer.h"

namespace engine {
class TrailRenderer;
}

// Lengthens and shortens the perfect trail with the flight: it fades away while the ball is low,
// falling and slow, and grows back while it climbs fast and high.
class TrailControl : public engine::Component {
 public:
  static constexpr float trailTime = 0.1f;  // trail time in normal flight

  std::unique_ptr<Timer> timer;
  std::vector<engine::Ref<engine::TrailRenderer>> trais;  // the driven trails (scene-set)
  float TrilTime = 1.0f;                                  // seconds a length change takes
  int curState = 1;                                       // +1 lengthening or long, −1 shortening or gone
  float startTime = 0.0f;

  void StartChangeTrail(bool isIncrease);
  void TimerChanged(float time);
  // Every trail back to its normal length; the state is kept.
  void Reset();

 protected:
  void Update() override;
};
