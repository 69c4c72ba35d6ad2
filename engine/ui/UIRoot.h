#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// The top of an interface tree. Its children are laid out in interface units: a plane whose
// height is `manualHeight` (800) whatever the screen, whose width follows the screen's aspect
// ratio, with the origin at the centre of the screen, +x right and +y up. The root itself stays
// at the origin with no rotation or scale; only objects under a root are drawn and hit.
class UIRoot : public Component {
 public:
  // Virtual height of the interface plane.
  int manualHeight = 800;

  // The first active root of the current runtime, or null.
  static UIRoot* First();

  // Height of the plane in interface units (the toolkit's active height).
  float ActiveHeight() const { return static_cast<float>(manualHeight); }
  // Screen size in pixels (from the input's screen size).
  static Vec2 ScreenPixels();
  // Plane size in interface units: (height × aspect, height).
  Vec2 PlaneSize() const;
  // Interface units per screen pixel.
  float UnitsPerPixel() const;

  // Screen pixels (origin top left, y down) → interface plane (origin centre, y up).
  Vec2 ScreenToPlane(Vec2 pixels) const;
  // Interface plane → screen pixels.
  Vec2 PlaneToScreen(Vec2 plane) const;
  // Interface plane → virtual coordinates (height 800, origin top left, y down).
  Vec2 PlaneToVirtual(Vec2 plane) const;
  // Interface plane → viewport (0..1, origin bottom left) and back.
  Vec2 PlaneToViewport(Vec2 plane) const;
  Vec2 ViewportToPlane(Vec2 viewport) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
