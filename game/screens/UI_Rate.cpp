/*
 * Shows the rating prompt, closes it and then calls back whoever waits for the result. PopupShow
 * and PopupHide start the tweens, and the end of the reversed scale tween does the rest: it hides
 * the dialog, clears the flags and calls OnPopupHide. The rate button opens the rating page first
 * and then takes the same way out.
 */
#include "game/screens/UI_Rate.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UITweens.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/ScreenButtons.h"
#include "game/screens/UIManager.h"
#include "game/shared/UICurve.h"

int UI_Rate::uiType() const {
  return UIManager::Rate;
}

engine::GameObject* UI_Rate::Dialog() const {
  engine::ui::TweenAlpha* t = alphaTween.Get();
  return t ? &t->gameObject() : nullptr;
}

void UI_Rate::Init() {
  RegisterScreenButton(backMask.Get(), this, &UI_Rate::OnCloseClicked, UIManager::Rate, false);
  RegisterScreenButton(closeCross.Get(), this, &UI_Rate::OnCloseClicked, UIManager::Rate, true);
  RegisterScreenButton(rateButton.Get(), this, &UI_Rate::OnRateButtonClicked, UIManager::Rate, true);
  if (engine::ui::TweenScale* scale = scaleTween.Get()) {
    if (UICurve* curves = UICurve::GetCurve()) scale->animationCurve = curves->uppperMenu;
    engine::Ref<UI_Rate> self(this);
    scale->onFinished.Add([self] {
      if (UI_Rate* r = self.Get()) r->OnScaleTweenFinished();
    });
  }
  provision_.Provide(this);
}

void UI_Rate::PopupShow(engine::GameObject* button) {
  // isShown_ stays true until the card has shrunk, so a call during the close is ignored and does
  // not reopen the prompt.
  if (isShown_) return;
  UI_Popup::PopupShow(button);
  isShown_ = true;
  // Shown once: closing it without rating counts as rated.
  PlayerPrefsManager::SetHasRate(true);
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(true);
  if (engine::ui::TweenAlpha* t = alphaTween.Get()) t->PlayForwardFromStart();
  if (engine::ui::TweenScale* t = scaleTween.Get()) t->PlayForwardFromStart();
  if (UIManager* manager = UIManager::Current()) manager->ShowPopupDisabledOtherPanel(UIManager::Rate);
  AnnounceScreen("UI_Rate", true);
}

void UI_Rate::OnRateButtonClicked(engine::GameObject* button) {
  if (!isShown_ || isClosing_) return;
  PlayerPrefsManager::SetHasRate(true);
  Platform::Rating();
  PopupHide(backMask.Get() ? backMask.Get() : button);
}

void UI_Rate::PopupHide(engine::GameObject* button) {
  if (!isShown_ || isClosing_) return;
  UI_Popup::PopupHide(button);
  isClosing_ = true;
  if (engine::ui::TweenAlpha* t = alphaTween.Get()) t->PlayReverseFromEnd();
  if (UIManager* manager = UIManager::Current()) manager->HidePopupEnabledOtherPanel();
  // This comes last because without a scale tween the finish runs right here, OnPopupHide
  // included, and the other panels have to be enabled again before that.
  if (engine::ui::TweenScale* t = scaleTween.Get())
    t->PlayReverseFromEnd();
  else
    OnScaleTweenFinished();
}

void UI_Rate::OnScaleTweenFinished() {
  engine::ui::TweenScale* scale = scaleTween.Get();
  // The end of the opening pop arrives here too and must leave the dialog up.
  if (!isClosing_ || (scale && scale->Direction() > 0)) return;
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(false);
  isShown_ = false;
  isClosing_ = false;
  AnnounceScreen("UI_Rate", false);
  // Both flags are already cleared, so a handler that calls PopupShow gets past its isShown_ test.
  if (OnPopupHide) {
    std::function<void()> next = OnPopupHide;  // the handler may set another
    next();
  }
}
