#include "game/screens/UI_Menu.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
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
  LinkController(true);
}

void UI_Menu::Start() {
  LinkController(true);  // again, for a controller made after the screen
  UpdateGoldDirectly();
}

void UI_Menu::Update() {
  if (gold_Counter) gold_Counter->LabelCounterUpdate();
}

void UI_Menu::OnDestroy() {
  LinkController(false);
}

void UI_Menu::LinkController(bool link) {
  GameController* gc = UIManager::Controller();
  if (!gc) return;
  GameLinks::Screens& s = gc->links.screens;
  if (!link) {
    s.updateGoldDynamicly = nullptr;
    s.updateGoldDelay = nullptr;
    return;
  }
  engine::Ref<UI_Menu> self(this);
  // The controller asks for the one-second roll and the one-second delay.
  s.updateGoldDynamicly = [self](bool) {
    if (UI_Menu* m = self.Get()) m->UpdateGoldDynamicly(1.0f);
  };
  s.updateGoldDelay = [self](bool) {
    if (UI_Menu* m = self.Get()) m->UpdateGoldDelay(1.0f);
  };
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
