/*
 * Runs the reward dialog from its texts through opening and payout to the clean-up after it
 * closes. SetGoldAndType comes before PopupShow, because the isOffline flag it stores decides the
 * sound, the fireworks and the reset at the end. The buttons hand the payout to the game
 * controller and do not close the dialog themselves. PopupHide merely starts the reverse tweens;
 * the end of the alpha tween calls OnTweenDone, which hides the dialog object and unwinds the UI
 * layers.
 */
#include "game/screens/UI_Accounts.h"

#include <string>

#include "engine/core/EventStream.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/host/MyAnalytics.h"
#include "game/host/Platform.h"
#include "game/screens/Label_Counter.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Surface.h"
#include "game/shared/UICurve.h"

int UI_Accounts::uiType() const {
  return UIManager::Account;
}

// The object carrying the alpha tween is the dialog, so without that tween there is no dialog to
// show, hide or report as visible.
engine::GameObject* UI_Accounts::Dialog() const {
  engine::ui::TweenAlpha* t = alphaTween.Get();
  return t ? &t->gameObject() : nullptr;
}

bool UI_Accounts::IsVisible() const {
  engine::GameObject* dialog = Dialog();
  return dialog && dialog->ActiveSelf();
}

void UI_Accounts::Init() {
  // The callbacks below hold this reference and check it on each call, so one that fires after the
  // component is gone does nothing.
  engine::Ref<UI_Accounts> self(this);
  if (engine::ui::TweenScale* scale = tweenScale.Get())
    if (UICurve* curves = UICurve::GetCurve()) scale->animationCurve = curves->uppperMenu;
  if (engine::ui::TweenAlpha* alpha = alphaTween.Get()) {
    alpha->onFinished.Add([self] {
      UI_Accounts* a = self.Get();
      if (!a) return;
      engine::ui::TweenAlpha* t = a->alphaTween.Get();
      if (!t) return;
      // One handler serves both ends of the tween: a negative direction means the dialog has faded
      // out, otherwise it has just opened.
      if (t->Direction() < 0) {
        a->OnTweenDone();
      } else if (!a->isOffline) {
        if (Effects* fx = engine::Service<Effects>()) fx->ShowFireworks(engine::Vec3(0.5f, 0.6f, 0.0f), false);
      }
    });
  }
  if (engine::GameObject* button = collectButton.Get())
    engine::ui::UIEventListener::Get(*button)->RegisterButtonMethod(
        [self](engine::GameObject* b) {
          if (UI_Accounts* a = self.Get()) a->OnCollectButtonCollect(b);
        },
        UIManager::Account, true);
  if (engine::GameObject* button = doubleButton.Get())
    engine::ui::UIEventListener::Get(*button)->RegisterButtonMethod(
        [self](engine::GameObject* b) {
          if (UI_Accounts* a = self.Get()) a->OnDoubleButtonCollect(b);
        },
        UIManager::Account, true);
  provision_.Provide(this);
}

void UI_Accounts::SetGoldAndType(bool offline, int gold) {
  isOffline = offline;
  if (engine::ui::UILabel* l = typeLabel.Get()) l->SetText(offline ? "while offline" : "this kick");
  const std::string amount = Label_Counter::ChangeNumToString(gold);
  if (engine::ui::UILabel* l = gold_Label.Get()) l->SetText(amount);
  if (engine::ui::UILabel* l = collectLabel.Get()) l->SetText("Collect ~$ " + amount);
}

void UI_Accounts::PopupShow(engine::GameObject* button) {
  UI_Popup::PopupShow(button);
  UIManager* manager = UIManager::Current();
  if (manager) manager->ShowPopupDisabledOtherPanel(UIManager::Account);
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(true);
  if (engine::ui::TweenAlpha* t = alphaTween.Get()) t->PlayForwardFromStart();
  if (engine::ui::TweenScale* t = tweenScale.Get()) t->PlayForwardFromStart();
  Platform* platform = Platform::Instance();
  // Readiness is read once per opening, and a missing platform counts as not ready.
  SetDoubleRewardButtonEnabled(platform && platform->IsVideoAdsReady());
  // Back handling stays off while the dialog is up; PopupHide turns it on again as closing starts.
  if (manager) manager->isBackListnerEnabled = false;
  if (!isOffline)
    if (GameSound* sound = engine::Service<GameSound>()) sound->PlayGameFinishEffect();
  engine::EventStream::Emit("screen", {{"name", "UI_Accounts"}, {"shown", true}});
}

void UI_Accounts::SetDoubleRewardButtonEnabled(bool enabled) {
  if (engine::ui::UISprite* back = doubleBackSprite.Get()) back->SetSpriteName(enabled ? "button_g01" : "button_o_01");
  engine::ui::UICollider* collider = doubleCollectCollider.Get();
  // Without a collider only the sprite shows the state.
  if (!collider) return;
  collider->SetEnabled(enabled);
  // An object that is already inactive is left alone, since the cycling would end by switching it
  // on.
  if (!enabled && collider->gameObject().ActiveSelf()) {
    // Cycling the object clears a press the button may hold.
    collider->gameObject().SetActive(false);
    collider->gameObject().SetActive(true);
  }
}

void UI_Accounts::OnCollectButtonCollect(engine::GameObject* button) {
  // This None layer stays on the stack until OnTweenDone unwinds it.
  if (UIManager* manager = UIManager::Current()) manager->ShowPopupDisabledOtherPanel(UIManager::None);
  if (GameController* gc = UIManager::Controller()) gc->GetReward();
}

void UI_Accounts::OnDoubleButtonCollect(engine::GameObject* button) {
  Platform* platform = Platform::Instance();
  if (!platform) return;
  // The handler is set before the video is requested, so that the result finds it. It captures
  // nothing and looks up the controller and manager when it runs, so it does not depend on this
  // dialog still existing. An unfinished video still reaches GetDoubleReward, with false, but
  // plays no overlay.
  platform->OnVideoAdsFinished.Set([](bool watched) {
    GameController* gc = UIManager::Controller();
    if (!gc) return;
    gc->GetDoubleReward(watched);
    // The doubled payout plays its particle effect; the overlay shows the coins doubling.
    if (UIManager* manager = UIManager::Current(); manager && watched)
      if (UI_Surface* surface = manager->ui_Surface.Get()) surface->PlayOverlay();
  });
  platform->ShowVideoAds();
  MyAnalytics::DoubleResultClick();
}

void UI_Accounts::Test() {
  Platform* platform = Platform::Instance();
  // Reuses the handler stored by the double button, so nothing happens while none is set.
  if (platform && !platform->OnVideoAdsFinished.Empty()) platform->OnVideoAdsFinished.Invoke(true);
}

void UI_Accounts::PopupHide(engine::GameObject* button) {
  UI_Popup::PopupHide(button);
  if (engine::ui::TweenAlpha* t = alphaTween.Get()) t->PlayReverseFromEnd();
  if (engine::ui::TweenScale* t = tweenScale.Get()) t->PlayReverseFromEnd();
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = true;
}

void UI_Accounts::OnTweenDone() {
  // The dialog goes inactive first, so IsVisible is already false when the controller is asked to
  // reset below.
  if (engine::GameObject* dialog = Dialog()) dialog->SetActive(false);
  if (UIManager* manager = UIManager::Current()) {
    // Unwinds the payout's None layer and the dialog's own Account layer.
    while (!manager->layerStack.empty() &&
           (UIManager::curUIType == UIManager::None || (UIManager::curUIType & UIManager::Account) != 0))
      manager->HidePopupEnabledOtherPanel();
    manager->isBackListnerEnabled = true;
  }
  engine::EventStream::Emit("screen", {{"name", "UI_Accounts"}, {"shown", false}});
  // Offline gold belongs to no kick, so closing that dialog leaves the world as it is.
  if (!isOffline)
    if (GameController* gc = UIManager::Controller()) gc->ResetIfIsThisRun();
}
