#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// A group of widgets drawn together: its depth orders it among panels, its alpha fades everything
// under it, and it may clip its widgets (and their hit areas) to a rectangle. Widgets belong to
// the nearest panel above them; panels nest, multiplying alpha and intersecting clip rectangles.
class UIPanel : public Component {
 public:
  enum class Clipping { None, Rect };

  // Draw order among panels: higher draws on top and is hit first.
  int depth = 0;
  // Opacity of everything in the panel, 0..1.
  float alpha = 1.0f;
  Clipping clipping = Clipping::None;
  // Clip rectangle in the panel's local units: centre and size.
  Vec2 clipCenter{0.0f};
  Vec2 clipSize{0.0f};

  // The nearest panel above this one, or null.
  UIPanel* ParentPanel() const;
  // Own alpha times every parent panel's.
  float FinalAlpha() const;
  // The depth used to order panels: nested panels draw above their parent with equal depth.
  int SortDepth() const;
  // Clip rectangle in interface units (the intersection with parents' clips); false when
  // neither this panel nor a parent clips.
  bool WorldClipRect(Rect& out) const;
  // True when a point of the interface plane survives this panel's clipping (and its parents').
  bool IsVisible(Vec2 planePoint) const;

  // The panel a transform's widgets belong to: the nearest UIPanel on it or above it.
  static UIPanel* Find(const GameObject& object);
};

}  // namespace engine::ui
