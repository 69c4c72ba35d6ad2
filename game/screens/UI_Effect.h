#pragma once
#include <array>
#include <deque>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class TweenPosition;
class TweenAlpha;
class TweenScale;
}  // namespace engine::ui

// A pool of three reward icons that fly from one place of the interface to another.
class UI_Effect : public engine::Component {
 public:
  std::deque<int> EffectIndex{0, 1, 2};
  std::array<engine::Ref<engine::ui::TweenPosition>, 3> TweenPos;
  std::array<engine::Ref<engine::ui::TweenAlpha>, 3> Tweenalpha;
  std::array<engine::Ref<engine::ui::TweenScale>, 3> Tweenscale;
  std::function<void()> finishfun;
  // The transform under which the icons "RewardFlag0..2" fly; set in the scene.
  engine::Transform* rootTra = nullptr;

  // Flies one icon from `starttra` to `endtra`, then calls `backfun` (the last request wins).
  void ShowGetReward(engine::Transform* starttra, engine::Transform* endtra, std::function<void()> backfun);
  void CloseEffect();
  // The flight time for a distance in interface units: clamp01(d / 400) × 0.8 s.
  static float FlightTime(float distance);

 protected:
  void Awake() override;

 private:
  engine::Vec3 PointUnderRoot(engine::Transform& icon, engine::Transform& target) const;
};
