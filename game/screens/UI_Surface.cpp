/*
 * Plays the doubled-coins overlay from a single tween sequence, built in Init and left paused.
 * PlayOverlay switches the coins on and restarts the sequence, whose callbacks fade the backdrop
 * in and out around the coins' rise and fall and finally switch the coins off. The playing_ flag
 * links the two ends, so one show is announced once as opened and once as closed. Without the
 * coins object no sequence is built and PlayOverlay does nothing.
 */
#include "game/screens/UI_Surface.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UITweens.h"
#include "game/flow/Effects.h"
#include "game/screens/ScreenButtons.h"

void UI_Surface::Init() {
  if (engine::Transform* back = transform().FindDeep("Back_Sprite")) {
    backTween.Reset(back->gameObject().GetComponent<engine::ui::TweenAlpha>());
    if (engine::ui::TweenAlpha* fade = backTween.Get()) {
      engine::Ref<engine::ui::TweenAlpha> self(fade);
      fade->onFinished.Add([self] {
        // Both directions of the fade finish here. A negative direction means the backdrop has
        // faded out, so the end of a fade-in leaves it on.
        if (engine::ui::TweenAlpha* f = self.Get(); f && f->Direction() < 0) f->gameObject().SetActive(false);
      });
    }
  }
  if (engine::Transform* t = transform().FindDeep("Double_Coins_Texture")) doubleCoinsTrans.Reset(&t->gameObject());
  engine::GameObject* coinsObject = doubleCoinsTrans.Get();
  if (!coinsObject) return;
  engine::Transform& coins = coinsObject->transform();
  engine::Ref<UI_Surface> self(this);
  doublePosTween = engine::Sequence::Create(this);
  doublePosTween
      .AppendCallback([self] {
        UI_Surface* s = self.Get();
        engine::ui::TweenAlpha* fade = s ? s->backTween.Get() : nullptr;
        if (!fade) return;
        fade->gameObject().SetActive(true);
        fade->PlayForwardFromStart();
      })
      .Append(engine::Tween::LocalMoveY(coins, SHOWN_Y, 0.5f).SetEase(engine::Ease::OutBack))
      .AppendInterval(1.0f)
      .AppendCallback([self] {
        if (UI_Surface* s = self.Get())
          if (engine::ui::TweenAlpha* fade = s->backTween.Get()) fade->PlayReverseFromEnd();
      })
      .Append(engine::Tween::LocalMoveY(coins, HIDDEN_Y, 0.5f).SetEase(engine::Ease::InBack))
      .AppendCallback([self] {
        UI_Surface* s = self.Get();
        if (!s) return;
        if (engine::GameObject* c = s->doubleCoinsTrans.Get()) c->SetActive(false);
        s->playing_ = false;
        AnnounceScreen("UI_Surface", false);
      });
  // Kept for the next doubled reward; runs on real time like the rest of the interface.
  doublePosTween.SetAutoKill(false).SetUpdate(true).Pause();
}

void UI_Surface::PlayOverlay() {
  engine::GameObject* coins = doubleCoinsTrans.Get();
  if (!coins) return;
  coins->SetActive(true);
  // A restart in mid-show begins again from the first step; playing_ is still true then, so the
  // opening isn't announced twice.
  doublePosTween.Restart();
  if (!playing_) AnnounceScreen("UI_Surface", true);
  playing_ = true;
}

void UI_Surface::SetDoubleTween() {
  PlayOverlay();
  if (Effects* fx = engine::Service<Effects>()) fx->DoubleGoldFxShow();
}
