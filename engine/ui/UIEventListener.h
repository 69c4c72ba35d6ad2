#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// Receives the touches of an interface object (one with a UICollider): press and release, click
// (released over the object it went down on) and drag. Buttons a screen registers carry a type
// mask: their click runs only while the current screen-type set shares a bit with it, and every
// click that runs plays the button sound (both supplied through UISystem). Press and drag are
// never gated.
class UIEventListener : public Component {
 public:
  using VoidDelegate = std::function<void(GameObject*)>;
  using BoolDelegate = std::function<void(GameObject*, bool)>;
  using VectorDelegate = std::function<void(GameObject*, Vec2)>;

  // The listener of an object, added when it has none.
  static UIEventListener* Get(GameObject& object);

  VoidDelegate onClick;
  BoolDelegate onPress;
  // Pointer movement while pressed, in interface units.
  VectorDelegate onDrag;
  VoidDelegate onDragStart;
  VoidDelegate onDragEnd;

  // Screen-type mask of the button (0 until registered: an unregistered click never runs).
  uint32_t type = 0;
  // Press-feedback scales: 0.9 pressed / 1.0 released when true, 0.6 / 0.7 when false.
  bool isNormalScale = true;
  // True between a press that gave feedback and its release.
  bool isLastPressed = false;
  static constexpr float SCALE_FACTOR_WHILE_PRESSED = 0.9f;

  // Sets the click handler and the type; a dynamic button also gets the press feedback.
  void RegisterButtonMethod(VoidDelegate method, uint32_t buttonType, bool isDynamiticButton);
  // Press feedback: shrinks on a live press, restores on the release of that press.
  void ChangeButtonScale(GameObject* button, bool isPressed);

  // Delivered by UISystem.
  void OnClick();
  void OnPress(bool isPressed);
  void OnDrag(Vec2 delta);
  void OnDragStart();
  void OnDragEnd();

  // True when the current screen-type set shares a bit with this button's type.
  bool IsLive() const;

 protected:
  // Deactivating a pressed button cancels its press: no click on release, feedback undone.
  void OnDisable() override;
};

}  // namespace engine::ui
