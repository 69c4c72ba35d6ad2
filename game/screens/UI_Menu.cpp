#include "game/screens/UI_Menu.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweens.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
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
  UpdateGoldDirectly();
}

void UI_Menu::Update() {
  if (gold_Counter) gold_Counter->LabelCounterUpdate();
}

void UI_Menu::UpdateGoldDirectly() {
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
  UIManager::curUIType = Tools::OpenTargetType(UIManager::Menu);
}

void UI_Menu::SetMenuDisabled() {
  if (engine::ui::TweenPosition* t = MenuTween.Get()) t->PlayReverseFromEnd();
  UIManager::curUIType = Tools::CloseTargetType(UIManager::Menu);
}
