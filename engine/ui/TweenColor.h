#pragma once
#include "engine/ui/UITweener.h"

namespace engine::ui {

// Tints the widget from `from` to `to` (alpha included).
class TweenColor : public UITweener {
 public:
  Vec4 from{1.0f};
  Vec4 to{1.0f};

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace engine::ui
