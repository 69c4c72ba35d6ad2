#pragma once
#include "engine/ui/UITweener.h"

namespace engine::ui {

// Moves the object's local (or world) position from `from` to `to`.
class TweenPosition : public UITweener {
 public:
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  bool worldSpace = false;
  Vec3 Value() const;
  void SetValue(Vec3 v);

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine::ui
