#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// The base of every screen: its screen type (whose buttons it registers), set-up on creation and
// the part it plays in the reset between kicks.
class UI_Base : public engine::Component {
 public:
  // The screen's UIManager::UIType bit (0 for screens without buttons of their own).
  virtual int uiType() const = 0;
  // Builds the screen's state; runs when the component is created.
  virtual void Init() = 0;
  // The screen's part of the reset between kicks; nothing by default.
  virtual void ResetUI() {}

 protected:
  void Awake() override { Init(); }
};

// The always-present panels.
class UI_Normal : public UI_Base {};

// Screens that open over the others and close with their own button or the back key.
class UI_Popup : public UI_Base {
 public:
  // Pushes a back handler that closes this screen.
  virtual void PopupShow(engine::GameObject* button);
  // Closed by its own button: removes the back handler it pushed. Closed by the back key (no
  // button): the handler is already gone.
  virtual void PopupHide(engine::GameObject* button);
};
