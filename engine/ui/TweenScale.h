#pragma once
#include "engine/ui/UITweener.h"

namespace engine::ui {

// Scales the object from `from` to `to`.
class TweenScale : public UITweener {
 public:
  Vec3 from{1.0f};
  Vec3 to{1.0f};

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine::ui
