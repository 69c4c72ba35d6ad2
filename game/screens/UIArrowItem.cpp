/*
 * Fills one cell of the arrow grid from the stored profile and turns taps into a callback. SetData
 * comes first: it stores the index and the callback, then runs UpdateInfo, which ends in
 * UpdateSelect so that the frame follows the stored arrow. A tap travels from the button through
 * OnClickItem to the callback, which receives just the index; moving the frame is left to whoever
 * calls UpdateSelect. Each widget reference is tested before use, so a cell may lack some of them.
 */
#include "game/screens/UIArrowItem.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/flow/GameSound.h"
#include "game/host/MyAnalytics.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/CharacterItem.h"
#include "game/screens/UIPortraits.h"
#include "game/shared/GameDefine.h"

namespace {
const engine::Vec4 kLockedTint{0.72f, 0.72f, 0.74f, 1.0f};
}  // namespace

void UIArrowItem::Awake() {
  auto* button = gameObject().GetComponent<engine::ui::UIButton>();
  if (!button) button = gameObject().AddComponent<engine::ui::UIButton>();
  // The callback holds a Ref instead of `this`, so a click that arrives after the cell is gone
  // does nothing.
  engine::Ref<UIArrowItem> self(this);
  button->onClick.Add([self](engine::GameObject*) {
    if (UIArrowItem* item = self.Get()) item->OnClickItem();
  });
}

void UIArrowItem::SetData(int index, OnclickItem onClick) {
  CurIndex = index;
  DeleOnClickItem = std::move(onClick);
  gameObject().SetName("arrow" + std::to_string(index));
  UpdateInfo();
}

void UIArrowItem::UpdateInfo() {
  // An index outside the unlock table leaves the widgets and the cached values as they were.
  if (CurIndex < 0 || CurIndex >= static_cast<int>(GameDefine::ArrowUnlocks.size())) return;
  CurSelect = PlayerPrefsManager::GetCurArrow();
  CurMaxBall = PlayerPrefsManager::GetBallMaxID();
  const int level = GameDefine::ArrowUnlocks[static_cast<std::size_t>(CurIndex)];
  if (engine::ui::UILabel* distance = DistanceLabel.Get()) distance->SetText(DataCalManager::Instance().GetName(level));
  if (engine::ui::UILabel* label = targetLabel.Get()) label->SetText("Level " + std::to_string(level));
  IsNewFlag = false;
  // Reaching the level exactly is enough: for level 20, a highest ball of 19 is locked and 20 is
  // open.
  const bool locked = CurMaxBall < level;
  if (engine::ui::UILabel* label = targetLabel.Get())
    label->color = locked ? engine::Vec4(CharacterItem::kAheadR, CharacterItem::kAheadG, CharacterItem::kAheadB, 1.0f)
                          : engine::Vec4(1.0f);
  if (engine::GameObject* lock = LockSp.Get()) lock->SetActive(locked);
  if (!locked) IsNewFlag = PlayerPrefsManager::IsNewArrow(CurIndex);
  if (engine::GameObject* badge = NewFlag.Get()) badge->SetActive(IsNewFlag);
  if (engine::ui::UISprite* icon = IconSp.Get()) {
    UIPortraits::Show(icon, UIPortraits::ArrowPicture(CurIndex));
    icon->color = locked ? kLockedTint : engine::Vec4(1.0f);
  }
  // The first skin is everyone's: no level to reach.
  if (engine::ui::UILabel* distance = DistanceLabel.Get()) distance->gameObject().SetActive(CurIndex != 0);
  if (engine::GameObject* back = RightBg.Get()) back->SetActive(CurIndex != 0);
  UpdateSelect(CurSelect);
}

void UIArrowItem::UpdateSelect(int select) {
  CurSelect = select;
  if (engine::ui::UISprite* bg = BgSp.Get()) bg->SetSpriteName(CurIndex == select ? "ball_select" : "ball_bg");
}

void UIArrowItem::OnClickItem() {
  // Compares with the last UpdateSelect, not with the stored arrow, so a previewed entry ignores a
  // second tap.
  if (CurIndex == CurSelect) return;
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayButtonEffect();
  // A locked cell has this flag false after UpdateInfo, so its tap goes straight to the callback
  // and marks nothing as seen.
  if (IsNewFlag) {
    IsNewFlag = false;
    PlayerPrefsManager::SetArrowValue(CurIndex);
    if (engine::GameObject* badge = NewFlag.Get()) badge->SetActive(false);
    MyAnalytics::ArrowSelect(CurIndex);
  }
  if (DeleOnClickItem) DeleOnClickItem(CurIndex);
}

bool UIArrowItem::IsLocked() const {
  const engine::GameObject* lock = LockSp.Get();
  return lock && lock->ActiveSelf();
}
