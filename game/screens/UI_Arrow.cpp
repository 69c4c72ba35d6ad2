/*
 * Lets the player preview arrow skins on the live swing arrow and stores a choice only if it is
 * unlocked. Opening builds or refreshes the grid, selects the stored skin and fills the header; a
 * tap then moves curSelectIndex, the arrow, the entries and the header together. The stored skin
 * and the selected one may differ while the panel is open, and closing brings them back in line
 * through ResetArrow. Apart from the panel, Update watches the highest ball to keep the reminder
 * dot current.
 */
#include "game/screens/UI_Arrow.h"

#include <array>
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
#include "game/presentation/CameraController.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIArrowItem.h"
#include "game/screens/UIManager.h"
#include "game/shared/GameDefine.h"

namespace {
constexpr int kArrows = static_cast<int>(GameDefine::ArrowUnlocks.size());
}  // namespace

const char* UI_Arrow::ArrowName(int index) {
  static constexpr std::array<const char*, 6> names = {"Orange Chevron", "Double Chevron", "Flame",
                                                       "Neon",           "Gold",           "Rainbow"};
  // The bounds check covers negative and too large indices alike, so a caller gets an empty name
  // instead of a read outside the array.
  return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : "";
}

int UI_Arrow::uiType() const {
  return UIManager::Arrow;
}

void UI_Arrow::Start() {
  SetUpPanel(ArrowBtn.Get());
  FillList();
  UpdateReminder();
}

void UI_Arrow::Update() {
  // A ball unlocked anywhere may unlock a skin and light the dot.
  if (PlayerPrefsManager::GetBallMaxID() != seenMaxBall_) UpdateReminder();
}

void UI_Arrow::FillList() {
  // An entry's position in ItemList is its skin index, which RefreshItems relies on, so entries
  // must be added in order. The current size is passed because RefreshItems calls this again on a
  // list that may already be filled. An object without a UIArrowItem is reported as failed and not
  // listed.
  MakeEntries(ItemList.size(), kArrows, "arrow", [this](engine::GameObject* o) {
    UIArrowItem* item = o->GetComponent<UIArrowItem>();
    if (item) ItemList.emplace_back(item);
    return item != nullptr;
  });
}

void UI_Arrow::UpdateReminder() {
  // Remembering the value here stops Update from refreshing again until the highest ball next
  // changes.
  seenMaxBall_ = PlayerPrefsManager::GetBallMaxID();
  if (engine::GameObject* flag = ArrowRemindFlag.Get()) flag->SetActive(PlayerPrefsManager::IsHaveNewArrow());
}

void UI_Arrow::ArrowBtnHide() {
  if (engine::ui::TweenPosition* t = Arrow_anima.Get()) t->PlayForward();
}

void UI_Arrow::ArrowBtnShow() {
  if (engine::ui::TweenPosition* t = Arrow_anima.Get()) t->PlayReverse();
}

void UI_Arrow::RefreshItems() {
  FillList();
  engine::Ref<UI_Arrow> self(this);
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    UIArrowItem* item = ItemList[i].Get();
    if (!item) continue;
    // Entries beyond the known skins are switched off and get no data, as they have no unlock
    // level to look up.
    const bool used = static_cast<int>(i) < kArrows;
    item->gameObject().SetActive(used);
    if (used)
      item->SetData(static_cast<int>(i), [self](int index) {
        if (UI_Arrow* s = self.Get()) s->OnSelectItem(index);
      });
  }
  // Each opening starts from the stored skin, not from the last one previewed.
  curSelectIndex = PlayerPrefsManager::GetCurArrow();
  ResetGrid();
}

void UI_Arrow::PopupShow(engine::GameObject* button) {
  if (!CanOpen()) return;
  UI_Popup::PopupShow(button);
  isShowPopup = true;
  if (engine::ui::TweenPosition* t = popup_anima.Get()) t->gameObject().SetActive(true);
  RefreshItems();
  Chrome(Arrow_anima.Get()).Open();
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayIdelUIAnima();
  // The swing arrow stays, and the camera tips down to it: the preview is shown on it.
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetDialFeature();
  UpdateHeader();
  engine::EventStream::Emit("screen", {{"name", "UI_Arrow"}, {"shown", true}});
}

void UI_Arrow::PopupHide(engine::GameObject* button) {
  // A second close returns here, so the camera, the kicker and the screen event are not triggered
  // twice.
  if (!isShowPopup) return;
  UI_Popup::PopupHide(button);
  isShowPopup = false;
  Chrome(Arrow_anima.Get()).Close();
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayCrossIdelAnima();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetDialNormal();
  ResetArrow();
  engine::EventStream::Emit("screen", {{"name", "UI_Arrow"}, {"shown", false}});
}

void UI_Arrow::OnSelectItem(int index) {
  // A repeated tap changes nothing, and the range check must come before the index is used on
  // ArrowUnlocks below.
  if (index == curSelectIndex || index < 0 || index >= kArrows) return;
  curSelectIndex = index;
  // Kept only when unlocked and seen (the tap on a new skin has just marked it seen).
  const bool unlocked = PlayerPrefsManager::GetBallMaxID() >= GameDefine::ArrowUnlocks[static_cast<std::size_t>(index)];
  if (unlocked && !PlayerPrefsManager::IsNewArrow(index)) PlayerPrefsManager::SetCurArrow(index);
  // Runs for locked skins too. With skin 0 stored, tapping a locked skin 3 shows 3 on the arrow
  // while 0 stays stored, and closing returns to 0.
  if (SwingController::HasInstance()) SwingController::Instance()->ChangeArrow(index);
  UpdateReminder();
  for (auto& ref : ItemList)
    if (UIArrowItem* item = ref.Get()) item->UpdateSelect(index);
  UpdateHeader();
}

void UI_Arrow::ResetArrow() {
  curSelectIndex = PlayerPrefsManager::GetCurArrow();
  if (SwingController::HasInstance()) SwingController::Instance()->ChangeArrow(curSelectIndex);
  for (auto& ref : ItemList)
    if (UIArrowItem* item = ref.Get()) item->UpdateSelect(curSelectIndex);
}

void UI_Arrow::UpdateHeader() {
  // The selection can come straight from the stored profile, so it is checked here before it
  // indexes the unlock table; outside the range the labels keep their text.
  if (curSelectIndex < 0 || curSelectIndex >= kArrows) return;
  if (engine::ui::UILabel* l = NameLabel.Get()) l->SetText(ArrowName(curSelectIndex));
  const int level = GameDefine::ArrowUnlocks[static_cast<std::size_t>(curSelectIndex)];
  if (engine::ui::UILabel* l = StateLabel.Get()) {
    // The unlock level is itself a ball id and reaching it is enough: for level 5, a highest ball
    // of 4 is locked and 5 is not.
    if (PlayerPrefsManager::GetBallMaxID() < level) {
      l->SetText("Locked: reach Level " + std::to_string(level) + " (" + DataCalManager::Instance().GetName(level) +
                 ")");
      // Dividing by 255 turns the 8-bit channels into the 0 to 1 range: red for locked here, green
      // for unlocked below.
      l->color = engine::Vec4(0xE8 / 255.0f, 0x4A / 255.0f, 0x4A / 255.0f, 1.0f);
    } else {
      l->SetText("Playing now");
      l->color = engine::Vec4(0x23 / 255.0f, 0x93 / 255.0f, 0x3F / 255.0f, 1.0f);
    }
  }
}
