#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

// Sizes the widget on the same object to its container (the screen's plane or a widget) along
// one or both axes, times `relativeSize`, plus `padding` (interface units, may be negative).
class UIStretch : public Component {
 public:
  enum class Style { Horizontal, Vertical, Both };
  Style style = Style::Both;
  Vec2 relativeSize{1.0f};
  Vec2 padding{0.0f};
  void SetContainer(UIWidget* container) { container_.Reset(container); }
  void Resize();

 protected:
  void Start() override { Resize(); }
  void LateUpdate() override { Resize(); }

 private:
  Ref<UIWidget> container_;
};

}  // namespace engine::ui
