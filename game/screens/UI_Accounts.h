#pragma once
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/ResultDialog.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
class TweenScale;
class UILabel;
class UISprite;
class UICollider;
}  // namespace engine::ui

// The result dialog: the kick's reward ("this kick") or the gold earned away ("while offline"),
// collected as it is or doubled by a rewarded video. Closing it after a kick starts the fade that
// resets the world. Provides itself as the game controller's ResultDialog.
class UI_Accounts : public UI_Popup, public ResultDialog {
 public:
  engine::Ref<engine::ui::TweenAlpha> alphaTween;
  engine::Ref<engine::ui::TweenScale> tweenScale;
  engine::Ref<engine::GameObject> collectButton;
  engine::Ref<engine::GameObject> doubleButton;
  engine::Ref<engine::ui::UILabel> typeLabel;
  engine::Ref<engine::ui::UILabel> gold_Label;
  engine::Ref<engine::ui::UILabel> collectLabel;
  engine::Ref<engine::ui::UISprite> doubleBackSprite;
  engine::Ref<engine::ui::UICollider> doubleCollectCollider;
  bool isOffline = false;

  int uiType() const override;
  void SetGoldAndType(bool offline, int gold) override;
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  void PopupHideThroughCollect() override { PopupHide(collectButton.Get()); }
  void OnCollectButtonCollect(engine::GameObject* button);
  void OnDoubleButtonCollect(engine::GameObject* button);
  void SetDoubleRewardButtonEnabled(bool enabled) override;
  // As if a rewarded video had been watched to its end.
  void Test();
  // The dialog is on screen (shown or closing).
  bool IsVisible() const override;

 protected:
  void Init() override;

 private:
  void OnTweenDone();
  engine::GameObject* Dialog() const;
  engine::Provision<ResultDialog> provision_;
};
