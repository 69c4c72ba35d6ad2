#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "game/screens/UI_ChoicePopup.h"

namespace engine::ui {
class TweenPosition;
class UILabel;
class UISprite;
}  // namespace engine::ui
class CharacterItem;

// The character screen, a full panel opened from its corner button: the camera swings to the
// kicker, a grid lists the eight characters with their star targets, and a tap shows a character
// on the kicker at once (its showcase turn). Only an owned character becomes the player's choice;
// closing puts the stored character back. Characters unlock by the missions claimed: the reminder
// dot on the corner button shows while one is unlocked and never chosen.
class UI_Character : public UI_ChoicePopup {
 public:
  // The corner button's picture (its parent takes the taps) and its slide (forward: away).
  engine::Ref<engine::ui::UISprite> CharacterBtn;
  engine::Ref<engine::ui::TweenPosition> Character_anima;
  engine::Ref<engine::GameObject> CharacterRemindFlag;
  std::vector<engine::Ref<CharacterItem>> ItemList;
  // The header: the character on show, its description and whether it can be played.
  engine::Ref<engine::ui::UILabel> NameLabel;
  engine::Ref<engine::ui::UILabel> DescLabel;
  engine::Ref<engine::ui::UILabel> StateLabel;

  UI_Character() { itemTemplate = "Interface/CharacterItem"; }

  int uiType() const override;
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  // Unlocks the characters the missions claimed now reach, and the dot.
  void UpdateReminder();
  void CharacterBtnHide();
  void CharacterBtnShow();
  // A tapped entry: shown on the kicker, kept only when owned.
  void OnSelectItem(int index);
  // Shows the stored character again (without the showcase).
  void ResetPlayer();

 protected:
  void Start() override;
  void Update() override;

 private:
  void FillList();
  void RefreshItems();
  void ShowEntry(int index, bool showcase);
  void UpdateHeader();
  int seenStars_ = -1;
};
