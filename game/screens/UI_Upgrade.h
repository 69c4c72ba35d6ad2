#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/UpgradePanel.h"
#include "game/screens/UI_Base.h"

namespace engine {
class GameObject;
namespace ui {
class TweenAlpha;
class TweenPosition;
class UISprite;
}  // namespace ui
}  // namespace engine
class UI_UpgradeItem;

// The upgrade panel at the bottom of the main screen: a tab per property (strength, speed,
// bounciness) and, above the tabs, the open tab's page. It slides out while a kick runs and while
// a full-panel screen is open. Provides itself as the game controller's UpgradePanel.
class UI_Upgrade : public UI_Normal, public UpgradePanel {
 public:
  static constexpr int STRENGTH_INDEX = 0;
  static constexpr int SPEED_INDEX = 1;
  static constexpr int ELASTICITY_INDEX = 2;

  // Set when the scene is built, in page-index order: each tab's selected look (forward =
  // selected), the pages, the tabs themselves and each tab's upgrade badge.
  std::vector<engine::Ref<engine::ui::TweenAlpha>> UpgradeBtnAnima;
  std::vector<engine::Ref<UI_UpgradeItem>> UpgradePages;
  std::vector<engine::Ref<engine::GameObject>> UpgradeTabs;
  std::vector<engine::Ref<engine::ui::UISprite>> UpgradeSps;
  // The free-upgrade badge, moved onto the offering tab.
  engine::Ref<engine::ui::UISprite> reminderSp;
  // The panel's slide: forward out, reverse back in.
  engine::Ref<engine::ui::TweenPosition> posTween;

  // Raised after every paid upgrade; the screen manager rolls the menu's gold counter with it.
  engine::Event<> UpdateGoldInfo;
  // Run once, and cleared, by the next upgrade (the upgrade tutorial's end).
  std::function<void()> OnGuideFinished;
  // The open page, −1 when none is.
  int curIndex = -1;
  int targetLevel = 0;

  int uiType() const override;

  // The tabs, bound in the scene: open their page (not while a tutorial step holds the game),
  // with the click sound.
  void OnPowerBtnClicked();
  void OnSpeedBtnClicked();
  void OnElasticityBtnClicked();
  // Opens page `index` unless it is open already or a tutorial step holds the game.
  void ChangeButtonClicked(int index);
  // The same for the tutorial, which opens pages itself.
  void ChangePage(int index);
  // Closes page `pageindex` when it is the open one.
  void OnclickClosePage(int pageindex);
  // Closes every page and hides the upgrade badges.
  void HideAllPage();
  // Selects tab `index`, shows its page, closes the others.
  void UpdatePageInfo(int index);

  // Every page's button, then the free-upgrade badge.
  void UpdateUpgradeButtonState() override;
  void UpdateReminderState() override;
  // A page's button changed its look: its tab's upgrade badge follows.
  void Updatereminder(int pageindex, bool istrue);
  void UpdateUpgradeAdsState(bool isEnabled) override;
  void OnVideoAdsDone(bool isSuccess) override;
  void SetPanelHide() override;
  void SetPanelShow() override;
  // Takes the panel's present position as where the slide starts.
  void SetPosReference();
  // Raises UpdateGoldInfo.
  void UpdateGold();
  void SetOnGuideFinished(std::function<void()> onGuideFinished) override;
  // Runs OnGuideFinished once, if it is set.
  void RunGuideFinished();

  // The page of an index, or nullptr.
  UI_UpgradeItem* Page(int index) const;
  // The panel is in place (not slid out or sliding out).
  bool IsPanelShown() const { return panelShown_; }

 protected:
  void Init() override;

 private:
  void InitiateUI();
  void PlayTab(int index, bool selected);
  void AnnounceVideo();
  engine::Provision<UpgradePanel> provision_;
  bool panelShown_ = true;
};
