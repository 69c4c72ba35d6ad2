#pragma once
#include <functional>

#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/RatingDialog.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
class TweenScale;
}  // namespace engine::ui

// The store-rating prompt, offered once per installation: merely showing it marks the game as
// rated; its button opens the host's rating page. Provides itself as the game controller's
// RatingDialog.
class UI_Rate : public UI_Popup, public RatingDialog {
 public:
  // The dialog's fade (its object is the dialog, shown and hidden) and the card's pop.
  engine::Ref<engine::ui::TweenAlpha> alphaTween;
  engine::Ref<engine::ui::TweenScale> scaleTween;
  engine::Ref<engine::GameObject> rateButton;
  // The dimmed area around the card: a tap there closes the prompt.
  engine::Ref<engine::GameObject> backMask;
  // The close cross on the card.
  engine::Ref<engine::GameObject> closeCross;
  // Called once the prompt has fully closed.
  std::function<void()> OnPopupHide;

  int uiType() const override;
  void SetOnPopupHide(std::function<void()> onPopupHide) override { OnPopupHide = std::move(onPopupHide); }
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  void OnRateButtonClicked(engine::GameObject* button);
  bool IsShowing() const { return isShown_; }

 protected:
  void Init() override;

 private:
  void OnCloseClicked(engine::GameObject* button) { PopupHide(button); }
  void OnScaleTweenFinished();
  engine::GameObject* Dialog() const;
  engine::Provision<RatingDialog> provision_;
  bool isShown_ = false;
  bool isClosing_ = false;
};
