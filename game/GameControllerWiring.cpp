// The game controller's wiring of the kick's parts, the reset of the world and what follows it.
#include "ball/ArrowAnimation.h"
#include "ball/Ball.h"
#include "ball/PlayerAnimator.h"
#include "ball/SwingController.h"
#include "engine/core/EventStream.h"
#include "engine/render/Camera.h"
#include "game/GameController.h"
#include "progression/PlayerPrefsManager.h"

// Connects swing, kicker and ball: an evaluation goes to the kicker, the HUD and the ball's
// effects, and the kicker's OnSwingAnimationDone launches the ball. playerAnimator and ball must
// be set before this runs, as a missing one is passed over. Nothing here removes a handler, so a
// second call adds the whole set again.
void GameController::WireEvents() {
  swingController.Reset(SwingController::Instance());
  engine::Ref<GameController> self(this);
  // Each handler reaches its target through a weak handle: any of them may be gone by then.
  if (SwingController* swing = swingController.Get()) {
    swing->EvaluateHandler.Add([self](EularEvaluation e) {
      if (GameController* c = self.Get())
        if (PlayerAnimator* kicker = c->playerAnimator.Get()) kicker->SwingMethod(e);
    });
    swing->EvaluateHandler.Add([self](EularEvaluation e) {
      if (GameController* c = self.Get()) CallLink(c->links.hud.showEvaluate, e);
    });
    swing->EvaluateHandler.Add([self](EularEvaluation e) {
      if (GameController* c = self.Get())
        if (Ball* b = c->ball.Get()) b->FxSet(e);
    });
  }
  if (PlayerAnimator* kicker = playerAnimator.Get()) {
    // The launch hangs on this event and not on the evaluation, so without a kicker nothing here
    // calls SwingTheBall.
    kicker->OnSwingAnimationDone.Add([self] {
      if (GameController* c = self.Get())
        if (Ball* b = c->ball.Get()) b->SwingTheBall();
    });
    kicker->OnSwingAnimationDone.Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.camera.changeViewToFollow);
    });
    kicker->OnSwingAnimationDone.Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.refreshUpgradeButtons);
    });
  }
  if (Ball* b = ball.Get()) {
    b->distanceUIUpdate.Add([self](float distance) {
      if (GameController* c = self.Get()) CallLink(c->links.hud.updateDistanceSlider, distance);
    });
  }
  // The flag is read once, at wiring; GameReset later fires whatever is stored here.
  if (PlayerPrefsManager::Guide_Upgrade())
    upgradeGuide.Set([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.showUpgradeGuide);
    });
  RegisterMenuHideEffect();
}

// Needs swingController, which WireEvents sets before calling this. The swing guide flag is read
// at registration, not at each input.
void GameController::RegisterMenuHideEffect() {
  SwingController* swing = swingController.Get();
  if (!swing) return;
  engine::Ref<GameController> self(this);
  if (PlayerPrefsManager::Guide_Swing())
    swing->InputHandler.Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.onSwingGuideDone);
    });
  swing->InputHandler.Add([self] {
    if (GameController* c = self.Get()) {
      CallLink(c->links.screens.hideUpgradePanel);
      CallLink(c->links.hud.sliderShow);
      CallLink(c->links.screens.hideMenuHighlights);
    }
  });
}

// Puts the scene back to its state before a kick. Leaving Run first also idles Ball's StopTest,
// which acts in that state alone, while the ball is being moved back.
void GameController::GameReset(bool isFirstIn) {
  gameState = GameState::Normal;
  engine::EventStream::Emit("state", {{"state", GameStateName(gameState)}});
  RefershAdUpgradeTime();
  if (Ball* b = ball.Get()) b->ResetBallState();
  CallLink(links.screens.resetUI);
  CallLink(links.camera.resetCamera);
  if (SwingController* swing = swingController.Get()) swing->ResetSwingController();
  if (PlayerAnimator* kicker = playerAnimator.Get()) kicker->PlayIdelAnimation();
  CallLink(links.hud.hideLine);
  CallLink(links.hud.sliderHide);
  ResetClickBounce();
  CallLink(links.course.resetRoad);
  CallLink(links.course.updateRoadPoint);
  if (ArrowAnimation::Exists) {
    ArrowAnimation* hint = ArrowAnimation::Instance();
    // Read afresh at each reset, unlike the flag in WireEvents, so the arrows go away at the first
    // reset after it clears.
    if (PlayerPrefsManager::Guide_Upgrade()) {
      hint->gameObject().SetActive(true);
      hint->StartAnimation();
    } else {
      hint->StopAnimation();
      hint->gameObject().SetActive(false);
    }
  }
  // The guide is held back while CheckCanUnlock holds, the same condition on which OnResetDone
  // calls UnlockBall.
  if (!upgradeGuide.Empty() && !CheckCanUnlock()) upgradeGuide.Invoke();
  if (!isFirstIn) {
    CallLink(links.effects.fadeBgmState, true);
    CallLink(links.course.resetItems);
  }
  if (WillShowOffline) OfflineCaluetateAndShow();
}

void GameController::OnResetDone() {
  if (CheckWillShowRate()) {
    // The rating dialog comes first and takes the unlock check as its callback; the return keeps
    // UnlockBall from also running right away.
    if (links.screens.openRate)
      links.screens.openRate([this] { CheckAndShowUnlock(); });
    else
      CheckAndShowUnlock();  // no rating dialog in this scene: go straight on
    return;
  }
  if (CheckCanUnlock()) UnlockBall();
}

void GameController::OnMoneyItemTaken(int amount) {
  Ball* b = ball.Get();
  if (!b) return;
  b->PlayEatGoldEffect();
  // The amount appears where the ball is on screen.
  engine::Vec3 viewport(0.5f, 0.5f, 1.0f);
  // Tries the camera link, then ballCam; with neither, the viewport centre (0.5, 0.5) set above
  // stands.
  if (links.camera.ballCamWorldToViewport)
    viewport = links.camera.ballCamWorldToViewport(b->transform().Position());
  else if (engine::Camera* cam = ballCam.Get())
    viewport = cam->WorldToViewportPoint(b->transform().Position());
  // Without a converter the viewport fractions are passed on as they are.
  const engine::Vec2 ui =
      links.screens.viewportToUI ? links.screens.viewportToUI(viewport) : engine::Vec2(viewport.x, viewport.y);
  CallLink(links.hud.showEatGold, ui, amount);
}
