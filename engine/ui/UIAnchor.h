#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

// The rectangle of a container in interface units: a widget's corners, else the whole plane of
// the first root.
Rect ContainerRect(UIWidget* container);

// Keeps an object at a point of its container: a side or corner of the screen's interface plane
// (or of a widget), plus an offset, so layouts hold on every aspect ratio (wider screens add width
// at the sides). Runs every frame, after Update.
class UIAnchor : public Component {
 public:
  enum class Side { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  Side side = Side::Center;
  // Offset from the anchor point, in interface units.
  Vec2 offset{0.0f};
  // Anchors to this widget's rectangle instead of the screen.
  void SetContainer(UIWidget* container) { container_.Reset(container); }
  // Places the object now.
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void LateUpdate() override { Reposition(); }

 private:
  Ref<UIWidget> container_;
};

}  // namespace engine::ui
