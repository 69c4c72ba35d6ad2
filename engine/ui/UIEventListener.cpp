/*
 * Passes delivered touches to the handlers registered on the object. A click needs both a handler
 * and a type mask that meets the current screen-type set; press and drag need just a handler. The
 * press feedback is itself an onPress handler, and isLastPressed pairs each shrink with one
 * restore.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

UIEventListener* UIEventListener::Get(GameObject& object) {
  if (auto* l = object.GetComponent<UIEventListener>()) return l;
  return object.AddComponent<UIEventListener>();
}

bool UIEventListener::IsLive() const {
  return (type & UISystem::Get().CurrentTypeSet()) != 0;
}

void UIEventListener::RegisterButtonMethod(VoidDelegate method, uint32_t buttonType, bool isDynamiticButton) {
  onClick = std::move(method);
  type = buttonType;
  // Replaces an onPress set earlier; for a non-dynamic button the earlier one stays.
  if (isDynamiticButton) onPress = [this](GameObject* go, bool pressed) { ChangeButtonScale(go, pressed); };
}

void UIEventListener::ChangeButtonScale(GameObject* button, bool isPressed) {
  Transform& t = button ? button->transform() : transform();
  if (isPressed) {
    if (!IsLive()) return;
    const float s = isNormalScale ? SCALE_FACTOR_WHILE_PRESSED : 0.6f;
    t.SetLocalScale(Vec3(s));
    isLastPressed = true;
  } else if (isLastPressed) {
    // The release does not ask IsLive, so a button shrunk while live is restored even if the
    // screen-type set changed during the press.
    const float s = isNormalScale ? 1.0f : 0.7f;
    t.SetLocalScale(Vec3(s));
    isLastPressed = false;
  }
}

void UIEventListener::OnDisable() {
  UISystem* system = UISystem::Find();
  if (system && system->Pressed() == &gameObject()) system->CancelPress();
  // The flag is already clear if the release feedback has run by now, so the scale is not restored
  // twice.
  if (isLastPressed) ChangeButtonScale(&gameObject(), false);
}

void UIEventListener::OnClick() {
  if (!onClick) return;
  if (!IsLive()) return;
  VoidDelegate handler = onClick;  // the handler may replace itself
  handler(&gameObject());
  UISystem::Get().onClickDelivered.Invoke(&gameObject());
}

void UIEventListener::OnPress(bool isPressed) {
  if (onPress) {
    // A copy, so that the handler may assign onPress without destroying the function being run.
    BoolDelegate handler = onPress;
    handler(&gameObject(), isPressed);
  }
}

void UIEventListener::OnDrag(Vec2 delta) {
  if (onDrag) {
    VectorDelegate handler = onDrag;
    handler(&gameObject(), delta);
  }
}

void UIEventListener::OnDragStart() {
  if (onDragStart) {
    VoidDelegate handler = onDragStart;
    handler(&gameObject());
  }
}

void UIEventListener::OnDragEnd() {
  if (onDragEnd) {
    VoidDelegate handler = onDragEnd;
    handler(&gameObject());
  }
}

}  // namespace engine::ui
