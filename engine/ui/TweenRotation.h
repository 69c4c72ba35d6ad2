#pragma once
#include "engine/ui/UITweener.h"

namespace engine::ui {

// Turns the object between two local Euler rotations (degrees).
class TweenRotation : public UITweener {
 public:
  Vec3 from{0.0f};
  Vec3 to{0.0f};

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine::ui
