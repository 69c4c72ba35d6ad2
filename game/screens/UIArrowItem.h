#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class UILabel;
class UISprite;
}  // namespace engine::ui

// One cell of the arrow screen's grid (its object, "arrow" + its index, takes the taps): the
// skin's picture, the ball level that unlocks it and that level's distance, the lock while the
// highest ball falls short, the "new" badge while it is unlocked and never chosen, and the frame
// of the entry on show.
class UIArrowItem : public engine::Component {
 public:
  using OnclickItem = std::function<void(int)>;

  engine::Ref<engine::ui::UISprite> BgSp;
  engine::Ref<engine::ui::UISprite> IconSp;
  engine::Ref<engine::ui::UILabel> targetLabel;
  engine::Ref<engine::ui::UILabel> DistanceLabel;
  engine::Ref<engine::GameObject> RightBg;
  engine::Ref<engine::GameObject> NewFlag;
  engine::Ref<engine::GameObject> LockSp;
  int CurSelect = 0;
  int CurIndex = 0;
  // The highest ball id.
  int CurMaxBall = 0;
  // Unlocked but never chosen.
  bool IsNewFlag = false;
  OnclickItem DeleOnClickItem;

  void SetData(int index, OnclickItem onClick);
  // Shows the entry for the profile as it stands, with the stored arrow as the selection.
  void UpdateInfo();
  void UpdateSelect(int select);
  // A tap: nothing on the entry already on show; otherwise the button sound, the first choice of
  // a newly unlocked arrow (marked seen, reported), then the screen's reaction.
  void OnClickItem();

  // The lock is on show: the entry can be previewed, not chosen.
  bool IsLocked() const;

 protected:
  void Awake() override;
};
