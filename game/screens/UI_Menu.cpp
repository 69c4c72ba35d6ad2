/*
 * Keeps the menu bar's gold figure in step with the stored gold and slides the bar in and out.
 * Init builds the counter that the gold methods depend on, Start then writes the first figure
 * without animation, and Update advances the counter from there. Showing or hiding the bar also
 * rewrites the current screen type that UIManager shares with the other screens.
 */
#include "game/screens/UI_Menu.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Setting.h"
#include "game/shared/Tools.h"
#include "game/shared/UICurve.h"

int UI_Menu::uiType() const {
  return UIManager::Menu;
}

void UI_Menu::Init() {
  gold_Counter = std::make_unique<Label_Counter>(goldLabel.Get());
  if (engine::ui::TweenPosition* t = MenuTween.Get())
    if (UICurve* curves = UICurve::GetCurve()) t->animationCurve = curves->uppperMenu;
  provision_.Provide(this);
}

void UI_Menu::Start() {
  RegisterScreenButton(settingObj.Get(), this, &UI_Menu::OnSettingButtonClicked, UIManager::Menu, true);
  UpdateGoldDirectly();
}

void UI_Menu::OnSettingButtonClicked(engine::GameObject* button) {
  // A tap that arrives in another state is dropped, not kept for later.
  if (GameController::gameState != GameState::Normal) return;
  if (UIManager* manager = UIManager::Current())
    if (UI_Setting* setting = manager->ui_Setting.Get()) setting->PopupShow(button);
}

void UI_Menu::Update() {
  if (gold_Counter) gold_Counter->LabelCounterUpdate();
}

void UI_Menu::UpdateGoldDirectly() {
  // Before Init has built the counter this does nothing, like the other gold methods.
  if (gold_Counter) gold_Counter->SetValueDirectly(PlayerPrefsManager::Gold());
}

void UI_Menu::UpdateGoldDelay(float time) {
  if (gold_Counter) gold_Counter->StartDelayUpdate(time);
}

void UI_Menu::UpdateGoldDynamicly(float time) {
  if (gold_Counter) gold_Counter->SetLabelChangeEffect(PlayerPrefsManager::Gold(), time);
}

void UI_Menu::SetMenuEnabled() {
  if (engine::ui::TweenPosition* t = MenuTween.Get()) t->PlayForwardFromStart();
  // Stands outside the tween's null check, so the screen type changes even when the bar has no
  // animation.
  UIManager::curUIType = Tools::OpenTargetType(UIManager::Menu);
}

void UI_Menu::SetMenuDisabled() {
  if (engine::ui::TweenPosition* t = MenuTween.Get()) t->PlayReverseFromEnd();
  UIManager::curUIType = Tools::CloseTargetType(UIManager::Menu);
}
