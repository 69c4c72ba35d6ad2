#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// Scrolls its content (the first child unless set) inside the clip rectangle of the UIPanel on
// the same object: drags move it, a release keeps the movement going with momentum that dies
// away, and content dragged past its edges springs back. Touches on anything inside reach the
// scroll view; a press that turns into a scroll does not click.
class UIScrollView : public Component {
 public:
  enum class Movement { Horizontal, Vertical, Free };
  Movement movement = Movement::Vertical;
  // How quickly momentum dies away (per second).
  float dampening = 6.0f;
  // How quickly content out of bounds springs back (per second).
  float springStrength = 12.0f;
  // Share of a drag past the edge that still moves the content.
  float overDragResistance = 0.5f;

  void SetContent(GameObject* content) { content_.Reset(content); }
  Transform* Content() const;

  // The visible area, in this object's local units (the panel's clip rectangle).
  Rect ViewRect() const;
  // The bounds of the content's widgets, in this object's local units.
  Rect ContentBounds() const;
  // Offset that would bring the content back within the view (zero when it is within).
  Vec2 RestrictOffset() const;
  // Moves the content to its start (top for vertical, left for horizontal) and stops it.
  void ResetPosition();
  // Moves the content by an offset (clamped by nothing).
  void MoveContent(Vec2 delta);
  // Stops the movement a release left going.
  void StopMomentum() { velocity_ = {0.0f, 0.0f}; }

  Vec2 Velocity() const { return velocity_; }
  bool IsPressed() const { return pressed_; }

  // Called by UISystem.
  void Press(bool pressed);
  void Drag(Vec2 delta);

 protected:
  void Update() override;

 private:
  Vec2 Constrain(Vec2 delta) const;
  Ref<GameObject> content_;
  Vec2 velocity_{0.0f};
  Vec2 dragAccum_{0.0f};
  bool pressed_ = false;
};

}  // namespace engine::ui
