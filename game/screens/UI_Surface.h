#pragma once
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/screens/UI_Base.h"

namespace engine::ui {
class TweenAlpha;
}

// The double-gold overlay: over a dimmed backdrop, the doubled coins rise into the middle of the
// screen, stay a second and sink away. It plays after every doubled reward.
class UI_Surface : public UI_Base {
 public:
  // The "Double_Coins_Texture" child, which rises and sinks.
  engine::Ref<engine::GameObject> doubleCoinsTrans;
  // The whole show, kept to be restarted: backdrop in, coins up, a pause, backdrop out, coins down.
  engine::Sequence doublePosTween;
  // The fade of the "Back_Sprite" child; played back to its start, it hides the backdrop.
  engine::Ref<engine::ui::TweenAlpha> backTween;

  // The coins' rest height (the middle of the screen) and where they wait below it.
  static constexpr float SHOWN_Y = 0.0f;
  static constexpr float HIDDEN_Y = -600.0f;

  int uiType() const override { return 0; }
  // Plays the overlay with the double-gold particle effect.
  void SetDoubleTween();
  // Plays the overlay alone, for a payout that plays the effect itself (the doubled reward).
  void PlayOverlay();
  bool IsPlaying() const { return playing_; }

 protected:
  void Init() override;

 private:
  bool playing_ = false;
};
