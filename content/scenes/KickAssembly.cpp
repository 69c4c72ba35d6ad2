/*
 * Passes the kick's events and commands on to the swing controller, kicker and ball, looking each
 * reference up again on every call. The event getters return the address of a delegate held inside
 * the part itself. Such a pointer is good only while that part lives, so callers test it for null
 * and don't keep it past the part.
 */
#include "content/scenes/KickAssembly.h"

#include "engine/scene/GameObject.h"
#include "game/ball/ArrowAnimation.h"
#include "game/ball/Ball.h"
#include "game/ball/SwingController.h"
#include "game/character/PlayerAnimator.h"

Void_EularDetection_Delegate* KickAssembly::JudgementEvent() {
  SwingController* s = swing.Get();
  return s ? &s->EvaluateHandler : nullptr;
}

Void_None_Delegate* KickAssembly::KickTapEvent() {
  SwingController* s = swing.Get();
  return s ? &s->InputHandler : nullptr;
}

Void_None_Delegate* KickAssembly::StrikeEvent() {
  PlayerAnimator* k = kicker.Get();
  return k ? &k->OnSwingAnimationDone : nullptr;
}

Void_Float_Delegate* KickAssembly::DistanceEvent() {
  Ball* b = ball.Get();
  return b ? &b->distanceUIUpdate : nullptr;
}

void KickAssembly::KickerSwing(EularEvaluation evaluation) {
  if (PlayerAnimator* k = kicker.Get()) k->SwingMethod(evaluation);
}

void KickAssembly::BallFxSet(EularEvaluation evaluation) {
  if (Ball* b = ball.Get()) b->FxSet(evaluation);
}

void KickAssembly::SwingTheBall() {
  if (Ball* b = ball.Get()) b->SwingTheBall();
}

void KickAssembly::ResetBallState() {
  if (Ball* b = ball.Get()) b->ResetBallState();
}

void KickAssembly::ResetSwingController() {
  if (SwingController* s = swing.Get()) s->ResetSwingController();
}

void KickAssembly::PlayIdelAnimation() {
  if (PlayerAnimator* k = kicker.Get()) k->PlayIdelAnimation();
}

void KickAssembly::ShowHintArrows(bool shown) {
  // Tested before Instance() is reached, so a scene without hint arrows skips both branches.
  if (!ArrowAnimation::Exists) return;
  ArrowAnimation* hint = ArrowAnimation::Instance();
  if (shown) {
    hint->gameObject().SetActive(true);
    hint->StartAnimation();
  } else {
    // The reverse of showing: the animation stops first, then its object is switched off.
    hint->StopAnimation();
    hint->gameObject().SetActive(false);
  }
}

void KickAssembly::PlayEatGoldEffect() {
  if (Ball* b = ball.Get()) b->PlayEatGoldEffect();
}

engine::Vec3 KickAssembly::BallPosition() const {
  const Ball* b = ball.Get();
  // With no ball this gives the tee, the same (0, 20.4, 0) that GameScene places the kicker by.
  // Change the two together.
  return b ? b->transform().Position() : engine::Vec3(0.0f, 20.4f, 0.0f);
}
