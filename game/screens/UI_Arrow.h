#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "game/screens/UI_ChoicePopup.h"

namespace engine::ui {
class TweenPosition;
class UILabel;
class UISprite;
}  // namespace engine::ui
class UIArrowItem;

// The arrow screen, a full panel opened from its corner button: the camera tips down to the swing
// arrow, a grid lists the six skins with the ball level that unlocks each, and a tap shows a skin
// on the sweeping arrow at once. Only an unlocked skin becomes the player's choice; closing puts
// the stored skin back. The reminder dot on the corner button shows while an unlocked skin has
// never been chosen.
class UI_Arrow : public UI_ChoicePopup {
 public:
  engine::Ref<engine::ui::UISprite> ArrowBtn;
  engine::Ref<engine::ui::TweenPosition> Arrow_anima;
  engine::Ref<engine::GameObject> ArrowRemindFlag;
  std::vector<engine::Ref<UIArrowItem>> ItemList;
  // The header: the skin on show and what unlocks it.
  engine::Ref<engine::ui::UILabel> NameLabel;
  engine::Ref<engine::ui::UILabel> StateLabel;

  UI_Arrow() { itemTemplate = "Interface/ArrowItem"; }

  // The skins' names, by index.
  static const char* ArrowName(int index);

  int uiType() const override;
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  // The dot: some unlocked skin has never been chosen.
  void UpdateReminder();
  void ArrowBtnHide();
  void ArrowBtnShow();
  // A tapped entry: shown on the swing arrow, kept only when unlocked.
  void OnSelectItem(int index);
  // Shows the stored skin again.
  void ResetArrow();

 protected:
  void Start() override;
  void Update() override;

 private:
  void FillList();
  void RefreshItems();
  void UpdateHeader();
  int seenMaxBall_ = -1;
};
