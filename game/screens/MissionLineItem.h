#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace engine::ui
struct MissionData;
class UI_Mission;

// One line of the mission screen: the current tier's name and description, a bar of the
// mission's value against the tier's target, the tier's gold and, once the target is reached, the
// claim button (named "claim" + the mission's MISSIONTYPE number, for scripts). A finished
// mission shows its last tier as done.
class MissionLineItem : public engine::Component {
 public:
  // Text of a bar's figure: "[v/T]"; for distance and coin missions numbers above 10000 are
  // written in thousands ("15k").
  static std::string SliderText(int missionType, int value, int target);

  engine::Ref<engine::ui::UILabel> NameLabel;
  engine::Ref<engine::ui::UILabel> DescLabel;
  engine::Ref<engine::ui::UIProgressBar> Slider;
  engine::Ref<engine::ui::UILabel> SliderLabel;
  engine::Ref<engine::ui::UISprite> SliderSpFore;
  // Shown when the mission is finished.
  engine::Ref<engine::GameObject> CompleteFlag;
  engine::Ref<engine::ui::UILabel> RewardLabel;
  engine::Ref<engine::ui::UILabel> ClaimRewardLabel;
  // The claim button (its object takes the taps).
  engine::Ref<engine::GameObject> ClaimBtnObj;
  // The reward shown while the tier's target is still ahead.
  engine::Ref<engine::GameObject> RewardObj;
  // The line's background, tinted when the mission is finished.
  engine::Ref<engine::ui::UISprite> BgSp;
  // The tier stars: one per tier, lit when claimed, centred on their holder (scene-set, up to five).
  engine::Ref<engine::GameObject> TierStars;
  float tierStarStep = 16.0f;

  const MissionData* curMissionData = nullptr;
  int CurMissionState = 0;
  int CurMissionValue = 0;
  // The current tier's target is reached: the claim button shows.
  bool IsCompleteFlag = false;
  // The screen the line belongs to.
  engine::Ref<UI_Mission> owner;

  // Binds a mission record and shows it.
  void Reset(const MissionData* curdata);
  // Shows the bound record's current tier.
  void UpdateInfo();
  // The bar's foreground shows only above 0.
  void RefreshSlider();
  // Claims the current tier when it is reached: the mission manager records it, the tier's gold
  // is paid, and the profile is saved at once with the stage, the star total and the gold.
  void OnClickClaimBtn();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Seconds the claim button stays away after a claim, so a double tap claims one tier.
  static constexpr float CLAIM_COOLDOWN = 0.45f;
  float cooldown_ = 0.0f;
};
