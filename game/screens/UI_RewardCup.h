#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/screens/Label_Counter.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
class UILabel;
}  // namespace engine::ui
class UI_Ball;

// The reward cup in the corner of the ball collection: the level of the best unlocked ball and the
// two bonuses that level gives (kick speed and gold income, in percent). When a ball unlocks with
// its celebration it moves to the middle of the screen over a dimmed backdrop, rolls its level up
// to the new one like a counter, rolls both bonuses and goes back; then it tells the ball screen.
class UI_RewardCup : public UI_Normal {
 public:
  static constexpr float UNLOCK_TIME = 0.2f;
  static constexpr float NORMAL_TIME = 0.5f;
  static constexpr float NUMBER_SPACE_Y = 130.0f;
  static constexpr float NUMBER_MOVE_TIME = 0.5f;
  static constexpr float NUMBER_MOVE_END_TIME = 0.8f;
  static constexpr float NUMBER_MOVE_Y = 0.0f;
  static constexpr float NUMBER_UPDATE_TIME = 1.0f;
  static constexpr float NUMBER_UPDATE_SCALE_TIME = 0.2f;
  static constexpr float NUMBER_SCALE_RATIO = 1.2f;
  // The cup's size at rest in its corner; it grows to 1 for its show.
  static constexpr float REST_SCALE = 0.55f;
  // The show's centre spot: the middle of the screen, 580 up from the bottom of the 800-high plane.
  static constexpr float MIDDLE_FROM_BOTTOM = 580.0f;
  // Pauses of the two sequences.
  static constexpr float SHOW_START_WAIT = 0.2f;
  static constexpr float SHOW_MIDDLE_WAIT = 0.1f;
  static constexpr float BONUS_WAIT = 0.8f;

  // The show's centre spot on the interface plane, and the cup's place at rest (local).
  engine::Vec3 middlePos{0.0f};
  engine::Vec3 rightDonwPos{0.0f};
  // A level-up is pending or playing.
  bool willShowLevelUpEffect = false;
  // The cup; its child "Number_Panel" holds the number labels "0_Label" and "1_Label".
  engine::Ref<engine::GameObject> rewardCup;
  // Into the middle, then the level roll; the bonus rolls, then back to the corner. Kept and
  // restarted each time.
  engine::Sequence levelUpSequence;
  engine::Sequence propertyUpdateSequence;
  // The dimmed backdrop behind the cup during its show; its reverse end calls OnUnLockFinished.
  engine::Ref<engine::ui::TweenAlpha> backTweenAlpha;
  // Holds "Currency_Back/Value_Label" and "Speed_Back/Value_Label".
  engine::Ref<engine::GameObject> anchorParent;
  // "0_Label" is the visible number label.
  bool isCurLabel_0 = true;
  engine::Ref<engine::ui::UILabel> label_0;
  engine::Ref<engine::ui::UILabel> label_1;
  // The level shown and the level rolled to.
  int curNum = 1;
  int targetNum = 10;
  std::unique_ptr<Label_Counter> speedCounter;
  std::unique_ptr<Label_Counter> currencyCounter;
  std::string format = "+ {0}%";
  // The screen the cup sits in, told when the show is over.
  engine::Ref<UI_Ball> ui_Ball;

  int uiType() const override;
  // The ball screen opens: the cup shows.
  void RewardCupShow();
  // The ball screen has closed: the backdrop goes.
  void RewardCupHide();
  // A ball unlocks with its celebration: the cup will roll to `targetLevel`.
  void LevelUp(int targetLevel);
  // The ball screen is in place: the show starts if one is pending.
  void OnPosTweenFinished();
  // Shows the best unlocked ball's level and bonuses at once.
  void ResetUI() override;
  // One step of the level roll, or the end of the roll.
  void CountMove();
  void CountMoveBottomEnd();
  // Roll the bonuses to the shown level's values.
  void UpdateStrength();
  void UpdateCurrency();
  void PlayScaleTween() {}

  // The bonuses of a level, in whole percent (rounded to the nearest, halves to even).
  static int SpeedPercent(int level);
  static int CurrencyPercent(int level);

 protected:
  void Init() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnUnLockFinished();
  // Slides the shown number out and the next one (curNum) in, taking `time` with `ease`.
  void Step(float time, engine::Ease ease);
  void BuildLevelUpSequence();
  void BuildPropertyUpdateSequence();
};
