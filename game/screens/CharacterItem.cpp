/*
 * Fills one cell from a character record and the stored profile, and turns taps into calls to its
 * screen. SetData stores the record, index and callback, then runs UpdateInfo, which copies the
 * profile's values into the Cur fields and paints from them. OnClickItem judges a tap by those
 * copies, so they are only as fresh as the last UpdateInfo or UpdateSelect. Until SetData has
 * given a record, both refresh and tap return early.
 */
#include "game/screens/CharacterItem.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/flow/GameSound.h"
#include "game/host/MyAnalytics.h"
#include "game/progression/CharacterData.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIPortraits.h"
#include "game/screens/UI_Mission.h"
#include "game/shared/GameDefine.h"

namespace {
// A locked character's picture is greyed.
const engine::Vec4 kLockedTint{0.72f, 0.72f, 0.74f, 1.0f};
}  // namespace

void CharacterItem::Awake() {
  auto* button = gameObject().GetComponent<engine::ui::UIButton>();
  if (!button) button = gameObject().AddComponent<engine::ui::UIButton>();
  // The handler keeps a Ref and asks it at each click, so a click that finds no component does
  // nothing.
  engine::Ref<CharacterItem> self(this);
  button->onClick.Add([self](engine::GameObject*) {
    if (CharacterItem* item = self.Get()) item->OnClickItem();
  });
}

void CharacterItem::SetData(const CharacterData* data, int index, OnclickItem onClick) {
  CurData = data;
  CurIndex = index;
  DeleOnClickItem = std::move(onClick);
  gameObject().SetName("character" + std::to_string(index));
  UpdateInfo();
}

void CharacterItem::UpdateInfo() {
  if (!CurData) return;
  CurSelect = PlayerPrefsManager::GetCurCharacter();
  CurMissonValue = PlayerPrefsManager::GetTargetMissionVlue();
  CurState = PlayerPrefsManager::GetCharacterState(CurData->ID);
  const int target = CurData->Target;
  // The target counts as met when the value equals it: with a target of 20, a value of 15 shows
  // "15/20" in yellow, and 20 shows plain "20" in white.
  const bool locked = CurMissonValue < target;
  if (engine::ui::UISprite* icon = IconSp.Get()) {
    UIPortraits::Show(icon, CurData->Icon);
    icon->color = locked ? kLockedTint : engine::Vec4(1.0f);
  }
  if (engine::ui::UILabel* label = targetLabel.Get()) {
    if (locked) {
      label->SetText(std::to_string(CurMissonValue) + "/" + std::to_string(target));
      label->color = engine::Vec4(kAheadR, kAheadG, kAheadB, 1.0f);
    } else {
      label->SetText(std::to_string(target));
      label->color = engine::Vec4(1.0f);
    }
  }
  if (engine::GameObject* lock = LockSp.Get()) lock->SetActive(locked);
  // A target of 0 hides the backing.
  if (engine::GameObject* back = RightBg.Get()) back->SetActive(target != 0);
  if (engine::GameObject* badge = NewFlag.Get()) badge->SetActive(CurState == 1);
  UpdateSelect(CurSelect);
}

void CharacterItem::UpdateSelect(int select) {
  CurSelect = select;
  if (engine::ui::UISprite* bg = BgSp.Get()) bg->SetSpriteName(CurIndex == select ? "ball_select" : "ball_bg");
}

void CharacterItem::OnClickItem() {
  if (CurIndex == CurSelect || !CurData) return;
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayButtonEffect();
  // State 1 is unlocked but never chosen. The copy moves to 2 together with the stored state, so a
  // second tap skips this block and the mission counts the choice once.
  if (CurState == 1) {
    CurState = 2;
    PlayerPrefsManager::SetCharacterState(CurData->ID, 2);
    if (engine::GameObject* badge = NewFlag.Get()) badge->SetActive(false);
    if (MissionManager* missions = UI_Mission::Missions()) missions->SaveMissionValue(GameDefine::UNLOCK_CHARACTER, 1);
    MyAnalytics::CharacterSelect(CurData->ID);
  }
  // Called last, so the screen's reaction finds the new state already stored. CurSelect is left
  // alone here; the frame moves when UpdateSelect or UpdateInfo runs.
  if (DeleOnClickItem) DeleOnClickItem(CurIndex);
}

// Reads the lock object's own active flag, as UpdateInfo last set it; a cell without a lock object
// counts as unlocked.
bool CharacterItem::IsLocked() const {
  const engine::GameObject* lock = LockSp.Get();
  return lock && lock->ActiveSelf();
}
