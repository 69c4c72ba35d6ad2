#pragma once
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class TweenPosition;
class TweenScale;
class UICollider;
class UILabel;
class UISprite;
class UIWidget;
}  // namespace engine::ui

// One page of the upgrade panel: a property's level, its effect in percent, the price of the next
// level and the upgrade button, which buys that level with gold or, on the page that offers the
// free upgrade, asks for a rewarded video instead.
class UI_UpgradeItem : public engine::Component {
 public:
  static constexpr int STRENGTH_INDEX = 0;
  static constexpr int SPEED_INDEX = 1;
  static constexpr int ELASTICITY_INDEX = 2;
  static constexpr int GOLD_INDEX = 3;
  // The sprite of the disabled look.
  static constexpr const char* DISABLED_SPRITE = "up_button01";

  // Set when the scene is built.
  engine::Ref<engine::ui::UILabel> curlevelLabel;
  engine::Ref<engine::ui::UILabel> curValueLabel;
  engine::Ref<engine::ui::UILabel> PriceLabel;
  engine::Ref<engine::ui::UISprite> BtnSp;
  // Forward opens the page.
  engine::Ref<engine::ui::TweenPosition> AnimaPos;
  engine::Ref<engine::ui::UILabel> MaxLabel;
  engine::Ref<engine::ui::UISprite> VideoSp;
  // Holds the price (and, in its place, the video icon).
  engine::Ref<engine::ui::UIWidget> PriceWi;
  engine::Ref<engine::ui::UICollider> upgradeCollider;
  // The button's pulse while an upgrade can be bought.
  engine::Ref<engine::ui::TweenScale> ScaleAnimas;

  // The button's own sprite, read from BtnSp by Reset.
  std::string BtnSpName;
  int index = 0;
  // There is no level cap.
  float maxLevel = std::numeric_limits<float>::infinity();
  bool IsShow = false;
  // The level a pending free upgrade sets (0: none pending).
  int targetLevel = 0;
  // The panel's callbacks: the gold changed, close page `pageindex`, the tab's badge.
  std::function<void()> UpdateGoldBack;
  std::function<void(int pageindex)> closefun;
  std::function<void(int pageindex, bool istrue)> updateReminder;

  // Sets the page up: its index and the panel's three callbacks.
  void Reset(int idx, std::function<void()> backfun, std::function<void(int)> clickfun,
             std::function<void(int, bool)> Updaterem);
  // Opens the page (sliding it in if it was closed) and refreshes its text.
  void ShowUI(int curindex);
  // Closes the page: it slides away and its button takes no touch.
  void HideUI();
  // "Level N", the effect in percent and "~$ price".
  void UpdateInfo();
  // The button's look, price, video icon and collider for the level, the gold, the game state
  // and the free-upgrade offer.
  void UpdateUpgradeButtonState();
  // On the page that offers the free upgrade: the button follows the video's availability.
  void UpdateUpgradeAdsState(bool isEnabled);
  // Enabled: the button's sprite and its pulse; disabled: the grey sprite, still.
  void ChangeUpgradeSprite(bool isEnabled);
  // The upgrade button: buys the next level, or asks for the free upgrade's video.
  void OnClickUpgradeBtn();
  // The page's close button.
  void OnClickBackBtn();
  // The free upgrade's video ended: on success the pending level is given.
  void OnVideoAdsDone(bool isSuccess);

  // The property's level in the profile (0 for another index).
  static int GetPropertyLevel(int index);
  // The price of the next level from `level` (0 for the gold-income page and other indexes).
  static int GetUpgradeGold(int index, int level);
  // The effect shown for `level`, in percent (0 for the gold-income page and other indexes).
  static int GetDescriptionPercent(int index, int level);
  // Stores a level (ignored when not above 0): refreshes the ball for bounciness and counts the
  // property's mission.
  static void SetPropertyLevel(int index, int targetLevel);
  float GetMaxLevel() const { return maxLevel; }

  // No level above the current one can be bought: the cap, or a stored level whose next one cannot
  // be stored (below 0, or the largest int).
  bool IsAtLastLevel(int level) const;

 private:
  // The collider takes touches only while the page is open.
  void SetColliderOn(bool on);
  void SetPriceAlpha(float alpha);
  void SetActive(engine::Ref<engine::ui::UILabel>& label, bool on);
  void SetVideoIcon(bool on);
  bool IsOfferedPage() const;
  // The button's centre as a viewport point, for the effects.
  engine::Vec3 ButtonViewPos() const;
};
