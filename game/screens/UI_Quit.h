#pragma once
#include "engine/scene/Object.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
class TweenScale;
}  // namespace engine::ui

// The quit confirmation the back key opens on the main screen (only between kicks). It pauses the
// game (time scale 0) while it is up; yes ends the game the way the program's own quit does (the
// profile saved), no closes it and the game goes on at time scale 1.
class UI_Quit : public UI_Popup {
 public:
  // The dialog's fade (its object is the dialog, shown and hidden) and the card's pop; both run on
  // unscaled time, since the game is paused while they play.
  engine::Ref<engine::ui::TweenAlpha> alphaTween;
  engine::Ref<engine::ui::TweenScale> scaleTween;
  engine::Ref<engine::GameObject> yesButton;
  engine::Ref<engine::GameObject> noButton;
  // The dimmed area around the card: a tap there closes the dialog.
  engine::Ref<engine::GameObject> backBoard;
  // The close cross on the card.
  engine::Ref<engine::GameObject> closeCross;

  int uiType() const override;
  void PopupShow(engine::GameObject* button) override;
  void PopupHide(engine::GameObject* button) override;
  void OnYesButtonClicked(engine::GameObject* button);
  // Shown and not closing.
  bool IsOpen() const { return isShown_ && !isClosing_; }

 protected:
  void Init() override {}
  void Start() override;

 private:
  void OnCloseClicked(engine::GameObject* button) { PopupHide(button); }
  void OnScaleTweenFinished();
  engine::GameObject* Dialog() const;
  bool isShown_ = false;
  bool isClosing_ = false;
};
