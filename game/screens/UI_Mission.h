#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/screens/FullPanelChrome.h"
#include "game/screens/UI_Base.h"
#include "game/shared/Timer.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class TweenAlpha;
class TweenPosition;
class UITweener;
class UIGrid;
class UILabel;
class UIProgressBar;
class UIScrollView;
class UISprite;
}  // namespace engine::ui
struct CharacterData;
class MissionLineItem;
class MissionManager;

// The mission screen, a full panel opened from its entry button: the next character to unlock
// (picture, name, description and a bar of the star total against its target) above a scrolling
// list of one line per mission, claimable missions first. Claiming pays the tier's gold, adds a
// star and may unlock a character, with a short celebration; the list is sorted again only when
// the screen opens. The badge on the entry button shows while some tier can be claimed.
//
// Hooks the game controller's MissionManager: its reminder lights the badge, its claims send the
// analytics event and make the kicker celebrate.
class UI_Mission : public UI_Popup {
 public:
  static constexpr float UNLOCK_TIME = 0.2f;
  static constexpr float NORMAL_TIME = 0.5f;
  // Seconds of the star bar's move after a claim.
  static constexpr float CLAIM_BAR_TIME = 0.3f;
  // Seconds before the swing indicator slides away on opening.
  static constexpr float SWING_HIDE_DELAY = 0.3f;

  // The entry button's picture (its parent object takes the taps), and the back button's.
  engine::Ref<engine::ui::UISprite> MissionBtn;
  engine::Ref<engine::ui::UISprite> backBtn;
  // Full-screen catcher behind the panel, active while open; a tap on it closes the screen.
  engine::Ref<engine::GameObject> BigbackButton;
  engine::Ref<engine::ui::UIScrollView> scrollView;
  engine::Ref<engine::ui::UIGrid> parGrid;
  std::vector<engine::Ref<MissionLineItem>> LineItemLists;
  // The template more lines are made from (a line for each mission record).
  std::string lineTemplate = "Interface/MissionLine";
  bool isShowPopup = false;
  // Forward opens the panel, slides the entry button away, brings the back button in.
  engine::Ref<engine::ui::TweenPosition> popup_anima;
  engine::Ref<engine::ui::TweenPosition> mission_anima;
  engine::Ref<engine::ui::TweenPosition> Back_anima;
  engine::Ref<engine::GameObject> MissionRemindFlag;
  // The slides of the other entry buttons (balls, characters, arrows), played forward to make way.
  std::vector<engine::Ref<engine::ui::UITweener>> otherEntryTweens;

  // The next character: the star bar (0..1), its "a/b" figure, the character's name, description,
  // picture and the bar's foreground.
  engine::Ref<engine::ui::UIProgressBar> TargetSlider;
  engine::Ref<engine::ui::UILabel> TargetSliderLabel;
  engine::Ref<engine::ui::UILabel> TargetNameLabel;
  engine::Ref<engine::ui::UILabel> TargetDescLabel;
  engine::Ref<engine::ui::UISprite> TargetSliderFore;
  engine::Ref<engine::ui::UISprite> targetIcon;
  const CharacterData* TargetCharacterData = nullptr;
  int CurTargetChaIndex = -1;

  // The unlock celebration: the character's picture flies from the star bar to the middle and
  // grows while a glow turns behind it, over a dimmed backdrop (the sequence is made afresh for
  // each unlock, so the flight starts where the picture stands).
  engine::Sequence MissionFinishSequence;
  engine::Vec3 rightDonwPos{182.25f, 105.54f, 0.0f};
  engine::Vec3 middlePos{0.0f, 50.0f, 0.0f};
  engine::Ref<engine::GameObject> Movetarget;
  engine::Ref<engine::ui::UISprite> EffectIcon;
  engine::Ref<engine::ui::UILabel> EffectNameLabel;
  engine::Ref<engine::ui::TweenAlpha> EffectBgAlpha;

  Timer TargetSliderTimer;
  float CHANGE_TIME = 0.6f;
  float curCount = 0.0f;
  float targetCount = 0.0f;

  int uiType() const override;
  // The entry button, the back button and the catcher: closes when open, else opens.
  void OnGolfClicked(engine::GameObject* button);
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  void ResetUI() override;
  // Badge = some tier can be claimed.
  void UpdateReminder();
  void SetMissionReminder(bool istrue);
  void MissionBtnHide();
  void MissionBtnShow();
  // Aims the star bar at the next character to unlock.
  void UpdateTargetMission();
  // The star bar after a claim; plays the celebration when the shown character's target is met.
  void ShowTargetMission();
  // Gives every line its record in the screen's order and shows it.
  void UpdateMissionLine();
  // Record indexes in list order: claimable missions, then missions in progress, then finished
  // ones, each group in table order.
  std::vector<int> SortMission() const;
  // Flies a reward star from `starttra` to the star bar's figure.
  void ShowRewardEffect(engine::Transform* starttra);
  void PlayEffectAnima();
  void MidShow();
  void EndShow();
  // A line's tier was claimed (after the mission manager recorded it and the gold was paid).
  void OnLineClaimed(MissionLineItem& line);

  bool IsCelebrating() const { return celebrating_; }
  // The game controller's mission manager, or null.
  static MissionManager* Missions();

 protected:
  void Init() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CloseGrid();
  void BuildFinishSequence();
  FullPanelChrome Chrome() const;
  void StartSliderAnima(float target, float time);
  void SliderChange(float curTime);
  void SliderFinish();
  void OnAlphaFinished();
  void AddLines();
  void SetBar(float value);
  void Announce(bool shown);

  bool celebrating_ = false;
  engine::Ref<MissionManager> hooked_;
  int reminderHandler_ = -1;
  int completeHandler_ = -1;
  int animaHandler_ = -1;
};
