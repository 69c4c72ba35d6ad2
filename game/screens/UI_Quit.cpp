/*
 * Runs the quit confirmation from opening to full close. Opening stops game time and plays the
 * fade and the card's pop forward; closing plays both backwards, and the end of the scale tween
 * switches the dialog off. Two flags carry the state between these calls: isShown_ lasts until
 * that end, while isClosing_ covers only the way out.
 */
#include "game/screens/UI_Quit.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"

int UI_Quit::uiType() const {
  return UIManager::Quit;
}

engine::GameObject* UI_Quit::Dialog() const {
  engine::ui::TweenAlpha* t = alphaTween.Get();
  return t ? &t->gameObject() : nullptr;
}

void UI_Quit::Start() {
  RegisterScreenButton(yesButton.Get(), this, &UI_Quit::OnYesButtonClicked, UIManager::Quit, true);
  RegisterScreenButton(noButton.Get(), this, &UI_Quit::OnCloseClicked, UIManager::Quit, true);
  RegisterScreenButton(backBoard.Get(), this, &UI_Quit::OnCloseClicked, UIManager::Quit, false);
  RegisterScreenButton(closeCross.Get(), this, &UI_Quit::OnCloseClicked, UIManager::Quit, true);
  if (engine::ui::TweenScale* scale = scaleTween.Get()) {
    scale->ignoreTimeScale = true;
    engine::Ref<UI_Quit> self(this);
    // The handler holds a Ref and tests it when called, so a finish that comes when the screen can
    // no longer be reached does nothing.
    scale->onFinished.Add([self] {
      if (UI_Quit* q = self.Get()) q->OnScaleTweenFinished();
    });
  }
  if (engine::ui::TweenAlpha* alpha = alphaTween.Get()) alpha->ignoreTimeScale = true;
}

void UI_Quit::PopupShow(engine::GameObject* button) {
  // Not during a kick or a tutorial step.
  if (GameController::gameState != GameState::Normal) return;
  // A dialog that is still closing does not count as open, so it passes this test and starts again
  // from the beginning.
  if (IsOpen()) return;
  UI_Popup::PopupShow(button);
  isShown_ = true;
  isClosing_ = false;  // opened again while it was fading out
  engine::Time::SetTimeScale(0.0f);
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(true);
  if (UIManager* manager = UIManager::Current()) manager->ShowPopupDisabledOtherPanel(UIManager::Quit);
  if (engine::ui::TweenAlpha* t = alphaTween.Get()) t->PlayForwardFromStart();
  if (engine::ui::TweenScale* t = scaleTween.Get()) t->PlayForwardFromStart();
  AnnounceScreen("UI_Quit", true);
}

void UI_Quit::OnYesButtonClicked(engine::GameObject* button) {
  if (!IsOpen()) return;
  if (GameController* gc = UIManager::Controller()) {
    gc->QuitGame();
  } else {
    // No controller in this scene: the program's quit all the same.
    engine::Log::Info("QuitGame");
    engine::Runtime::Current().GetInput().Feed({engine::InputEvent::Kind::Quit, {}});
  }
}

void UI_Quit::PopupHide(engine::GameObject* button) {
  if (!IsOpen()) return;
  UI_Popup::PopupHide(button);
  isClosing_ = true;
  if (UIManager* manager = UIManager::Current()) manager->HidePopupEnabledOtherPanel();
  if (engine::ui::TweenAlpha* t = alphaTween.Get()) t->PlayReverseFromEnd();
  if (engine::ui::TweenScale* t = scaleTween.Get()) t->PlayReverseFromEnd();
  // Whatever the scale was before, the game goes on at full speed.
  engine::Time::SetTimeScale(1.0f);
  // With no scale tween nothing would report the end of the close, and the dialog would stay
  // active with isClosing_ set.
  if (!scaleTween.Get()) OnScaleTweenFinished();
}

void UI_Quit::OnScaleTweenFinished() {
  engine::ui::TweenAlpha* alpha = alphaTween.Get();
  // The scale tween also finishes after opening, when isClosing_ is false and the dialog must
  // stay. A fade that runs forward likewise means the dialog is on its way in.
  if (!isClosing_ || (alpha && alpha->Direction() > 0)) return;
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(false);
  isShown_ = false;
  isClosing_ = false;
  AnnounceScreen("UI_Quit", false);
}
