#pragma once
#include "engine/scene/Component.h"

// Turns its object by 2 degrees about its own x axis every frame (frames, not seconds).
class xuanzhuan : public engine::Component {
 public:
  static constexpr float DEGREES_PER_FRAME = 2.0f;

 protected:
  void Update() override;
};
