#include "game/screens/UI_Base.h"

#include "engine/scene/Object.h"
#include "game/screens/UIManager.h"

void UI_Popup::PopupShow(engine::GameObject* button) {
  engine::Ref<UI_Popup> self(this);
  UIManager::Instance()->PushBackListner([self](engine::GameObject*) {
    if (UI_Popup* popup = self.Get()) popup->PopupHide(nullptr);
  });
}

void UI_Popup::PopupHide(engine::GameObject* button) {
  if (button) UIManager::Instance()->RemoveTopBackListner();
}
