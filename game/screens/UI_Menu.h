#pragma once
#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/MenuBar.h"
#include "game/screens/Label_Counter.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class UILabel;
class TweenPosition;
}  // namespace engine::ui

// The menu bar: the rolling gold counter and the settings button. Provides itself as the game
// controller's MenuBar.
class UI_Menu : public UI_Normal, public MenuBar {
 public:
  engine::Ref<engine::ui::UILabel> goldLabel;
  std::unique_ptr<Label_Counter> gold_Counter;
  engine::Ref<engine::ui::TweenPosition> MenuTween;
  engine::Ref<engine::GameObject> settingObj;

  int uiType() const override;
  void UpdateGoldDirectly();
  void UpdateGoldDelay(float time) override;
  void UpdateGoldDynamicly(float time) override;
  void SetMenuEnabled();
  void SetMenuDisabled();
  // Opens the settings dialog (between kicks only: a dialog opened during a flight would sit
  // over the result dialog that the landing opens).
  void OnSettingButtonClicked(engine::GameObject* button);

 protected:
  void Init() override;
  void Start() override;
  void Update() override;

 private:
  engine::Provision<MenuBar> provision_;
};
