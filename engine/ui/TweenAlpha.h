#pragma once
#include "engine/ui/UITweener.h"

namespace engine::ui {

// Fades the object's panel (when it has one) or its widget from `from` to `to`.
class TweenAlpha : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;
  float Value() const;
  void SetValue(float a);

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine::ui
