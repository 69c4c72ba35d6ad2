/*
 * Runs the character panel: it lists entries, previews a tapped one on the kicker and stores it
 * only if owned. Two indices matter here: curSelectIndex is the entry on show, while the one in
 * PlayerPrefsManager is the real choice, and they differ while a locked character is previewed.
 * Opening loads the stored index into curSelectIndex, taps move it, and closing loads it again.
 * Opening also changes the kicker's animation, the camera and the swing arrow, and closing must
 * undo each of these.
 */
#include "game/screens/UI_Character.h"

#include <string>

#include "engine/core/EventStream.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/ball/SwingController.h"
#include "game/character/PlayerAnimator.h"
#include "game/character/PlayerController.h"
#include "game/presentation/CameraController.h"
#include "game/progression/CharacterRoster.h"
#include "game/progression/DataManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/CharacterItem.h"
#include "game/screens/UIManager.h"

int UI_Character::uiType() const {
  return UIManager::Character;
}

void UI_Character::Start() {
  // The buttons and the closed state are set up even if the character list turns out empty, as
  // FillList then simply makes nothing.
  SetUpPanel(CharacterBtn.Get());
  FillList();
  UpdateReminder();
}

void UI_Character::Update() {
  // Stars claimed anywhere unlock characters and light the dot.
  if (PlayerPrefsManager::GetTargetMissionVlue() != seenStars_) UpdateReminder();
}

void UI_Character::FillList() {
  // Only the shortfall is made: with 6 entries in ItemList and 8 characters, it adds character6
  // and character7. An object without a CharacterItem is refused, and MakeEntries destroys it.
  // Capturing this is fine because the callback runs only during the call.
  MakeEntries(ItemList.size(), DataManager::GetCharacterDataList().size(), "character", [this](engine::GameObject* o) {
    CharacterItem* item = o->GetComponent<CharacterItem>();
    if (item) ItemList.emplace_back(item);
    return item != nullptr;
  });
}

void UI_Character::UpdateReminder() {
  // Recorded before the unlock pass so that Update stops asking until the count changes again.
  seenStars_ = PlayerPrefsManager::GetTargetMissionVlue();
  const bool dot = CharacterRoster::UpdateUnlocks();
  if (engine::GameObject* flag = CharacterRemindFlag.Get()) flag->SetActive(dot);
}

void UI_Character::CharacterBtnHide() {
  if (engine::ui::TweenPosition* t = Character_anima.Get()) t->PlayForward();
}

void UI_Character::CharacterBtnShow() {
  if (engine::ui::TweenPosition* t = Character_anima.Get()) t->PlayReverse();
}

void UI_Character::RefreshItems() {
  FillList();
  const auto& characters = DataManager::GetCharacterDataList();
  engine::Ref<UI_Character> self(this);
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    CharacterItem* item = ItemList[i].Get();
    if (!item) continue;
    const bool used = i < characters.size();
    // Entries beyond the character list are hidden rather than destroyed, so a longer list can use
    // them again.
    item->gameObject().SetActive(used);
    if (used)
      item->SetData(characters[i].get(), static_cast<int>(i), [self](int index) {
        if (UI_Character* s = self.Get()) s->OnSelectItem(index);
      });
  }
  // Drops any preview left over from before; UpdateHeader reads this index, so PopupShow calls it
  // after RefreshItems.
  curSelectIndex = PlayerPrefsManager::GetCurCharacter();
  ResetGrid();
}

void UI_Character::PopupShow(engine::GameObject* button) {
  // Checked before the back handler is pushed, so a refused opening leaves nothing behind on the
  // back stack.
  if (!CanOpen()) return;
  UI_Popup::PopupShow(button);
  isShowPopup = true;
  if (engine::ui::TweenPosition* t = popup_anima.Get()) t->gameObject().SetActive(true);
  RefreshItems();
  Chrome(Character_anima.Get()).Open();
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayIdelUIAnima();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetPlayerFeature();
  // The kicker is on show, not the swing arrow.
  if (SwingController::HasInstance()) SwingController::Instance()->SetObjectActive(false);
  UpdateHeader();
  engine::EventStream::Emit("screen", {{"name", "UI_Character"}, {"shown", true}});
}

void UI_Character::PopupHide(engine::GameObject* button) {
  // A second close must stop here: with a button given, the base call would otherwise remove a
  // handler that belongs to another screen.
  if (!isShowPopup) return;
  UI_Popup::PopupHide(button);
  isShowPopup = false;
  Chrome(Character_anima.Get()).Close();
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayCrossIdelAnima();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetPlayerNormal();
  // Undoes a preview: with character 2 stored and locked character 5 on show, the kicker turns
  // back into 2.
  ResetPlayer();
  if (SwingController::HasInstance()) SwingController::Instance()->SetObjectActive(true);
  engine::EventStream::Emit("screen", {{"name", "UI_Character"}, {"shown", false}});
}

void UI_Character::ShowEntry(int index, bool showcase) {
  if (PlayerController* player = PlayerController::Instance()) player->ReShowCharacter(index);
  for (auto& ref : ItemList)
    if (CharacterItem* item = ref.Get()) item->UpdateSelect(index);
  if (showcase)
    if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayViewAnima();
}

void UI_Character::OnSelectItem(int index) {
  // Tapping the entry already on show doesn't replay its showcase turn.
  if (index == curSelectIndex) return;
  const auto& characters = DataManager::GetCharacterDataList();
  if (index < 0 || index >= static_cast<int>(characters.size())) return;
  curSelectIndex = index;
  // Kept only when owned: a locked character is shown, never chosen.
  if (PlayerPrefsManager::GetCharacterState(characters[static_cast<std::size_t>(index)]->ID) == 2)
    PlayerPrefsManager::SetCurCharacter(index);
  // Runs after the choice is stored, since choosing a newly unlocked character can put the
  // reminder dot out.
  UpdateReminder();
  ShowEntry(index, true);
  UpdateHeader();
}

void UI_Character::ResetPlayer() {
  curSelectIndex = PlayerPrefsManager::GetCurCharacter();
  ShowEntry(curSelectIndex, false);
}

void UI_Character::UpdateHeader() {
  const auto& characters = DataManager::GetCharacterDataList();
  // Guards against an index that no longer fits the list, and against an empty list; the labels
  // then keep their last text.
  if (curSelectIndex < 0 || curSelectIndex >= static_cast<int>(characters.size())) return;
  const CharacterData& c = *characters[static_cast<std::size_t>(curSelectIndex)];
  if (engine::ui::UILabel* l = NameLabel.Get()) l->SetText(c.Name);
  if (engine::ui::UILabel* l = DescLabel.Get()) l->SetText(c.Desc);
  const int stars = PlayerPrefsManager::GetTargetMissionVlue();
  if (engine::ui::UILabel* l = StateLabel.Get()) {
    // Reaching the target exactly counts as unlocked: with a target of 20, 12 stars read "Locked:
    // 12/20 mission stars" and 20 read "Playing now".
    if (stars < c.Target) {
      l->SetText("Locked: " + std::to_string(stars) + "/" + std::to_string(c.Target) + " mission stars");
      l->color = engine::Vec4(0xE8 / 255.0f, 0x4A / 255.0f, 0x4A / 255.0f, 1.0f);
    } else {
      l->SetText("Playing now");
      l->color = engine::Vec4(0x23 / 255.0f, 0x93 / 255.0f, 0x3F / 255.0f, 1.0f);
    }
  }
}
