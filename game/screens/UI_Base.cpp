/*
 * Showing a popup pushes a back handler that hides it with no button, and hiding it with a button
 * removes the topmost handler, so shows and hides must nest.
 */
#include "game/screens/UI_Base.h"

#include "engine/scene/Object.h"
#include "game/screens/UIManager.h"

void UI_Popup::PopupShow(engine::GameObject* button) {
  UIManager* manager = UIManager::Current();
  if (!manager) return;  // no manager: no back key to answer
  engine::Ref<UI_Popup> self(this);
  manager->PushBackListner([self](engine::GameObject*) {
    if (UI_Popup* popup = self.Get()) popup->PopupHide(nullptr);
  });
}

void UI_Popup::PopupHide(engine::GameObject* button) {
  if (!button) return;
  if (UIManager* manager = UIManager::Current()) manager->RemoveTopBackListner();
}
