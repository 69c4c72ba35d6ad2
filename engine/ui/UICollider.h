#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// The area of an interface object that takes touches. Touches go to the top-most collider under
// the pointer (panel depth first, then widget depth); a collider without handlers still swallows
// the touch, so nothing below it reacts.
class UICollider : public Component {
 public:
  // When true the area follows the widget on the same object; otherwise `center` and `size`.
  bool autoFit = true;
  // Local centre and size (interface units), used when `autoFit` is off or there is no widget.
  Vec2 center{0.0f};
  Vec2 size{0.0f};
  // Sets the area explicitly (and turns autoFit off).
  void SetBox(Vec2 localCenter, Vec2 localSize) {
    center = localCenter;
    size = localSize;
    autoFit = false;
  }

  // The area in local units.
  Rect LocalBox() const;
  // True when a point of the interface plane falls inside the area (not counting clipping).
  bool Contains(Vec2 planePoint) const;
  // The widget depth the collider is hit with: its own widget's, else the highest depth of the
  // widgets below it, else 0.
  int HitDepth() const;
};

}  // namespace engine::ui
