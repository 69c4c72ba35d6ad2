#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class UILabel;
class UISprite;
}  // namespace engine::ui
struct CharacterData;

// One cell of the character screen's grid (its object, "character" + its index, takes the taps):
// the character's picture, its star target, the lock while the missions claimed fall short, the
// "new" badge while it is unlocked and never chosen, and the frame of the entry on show.
class CharacterItem : public engine::Component {
 public:
  using OnclickItem = std::function<void(int)>;
  // The yellow of a target still ahead.
  static constexpr float kAheadR = 1.0f, kAheadG = 0.9647059f, kAheadB = 0.0f;

  // "ball_select" when this entry is on show, "ball_bg" otherwise.
  engine::Ref<engine::ui::UISprite> BgSp;
  engine::Ref<engine::ui::UISprite> IconSp;
  engine::Ref<engine::ui::UILabel> targetLabel;
  // The target's backing, shown when the character has a target.
  engine::Ref<engine::GameObject> RightBg;
  engine::Ref<engine::GameObject> NewFlag;
  engine::Ref<engine::GameObject> LockSp;
  const CharacterData* CurData = nullptr;
  int CurIndex = 0;
  int CurSelect = 0;
  int CurMissonValue = 0;
  int CurState = 0;
  OnclickItem DeleOnClickItem;

  // Gives the entry its character, its index and the screen's reaction to a tap, and shows it.
  void SetData(const CharacterData* data, int index, OnclickItem onClick);
  // Shows the entry for the profile as it stands, with the stored character as the selection.
  void UpdateInfo();
  // The background for the entry on show.
  void UpdateSelect(int select);
  // A tap: nothing on the entry already on show; otherwise the button sound, the first choice of
  // a newly unlocked character (stored as owned, counted for the mission, reported), then the
  // screen's reaction.
  void OnClickItem();

  // The lock is on show: the entry can be previewed, not chosen.
  bool IsLocked() const;

 protected:
  void Awake() override;
};
