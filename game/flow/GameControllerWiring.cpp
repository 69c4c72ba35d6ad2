// The game controller's wiring of the kick's parts, the reset of the world and what follows it.
#include "engine/core/EventStream.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/flow/KickStage.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {
KickStage* Stage() {
  return engine::Service<KickStage>();
}
}  // namespace

void GameController::WireEvents() {
  engine::Ref<GameController> self(this);
  // Each handler reaches its target when it runs: the stage or the controller may be gone by then.
  if (Void_EularDetection_Delegate* judgement = Stage() ? Stage()->JudgementEvent() : nullptr) {
    judgement->Add([](EularEvaluation e) {
      if (KickStage* stage = Stage()) stage->KickerSwing(e);
    });
    judgement->Add([self](EularEvaluation e) {
      if (GameController* c = self.Get()) CallLink(c->links.hud.showEvaluate, e);
    });
    judgement->Add([](EularEvaluation e) {
      if (KickStage* stage = Stage()) stage->BallFxSet(e);
    });
  }
  if (Void_None_Delegate* strike = Stage() ? Stage()->StrikeEvent() : nullptr) {
    strike->Add([] {
      if (KickStage* stage = Stage()) stage->SwingTheBall();
    });
    strike->Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.camera.changeViewToFollow);
    });
    strike->Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.refreshUpgradeButtons);
    });
  }
  if (Void_Float_Delegate* distance = Stage() ? Stage()->DistanceEvent() : nullptr) {
    distance->Add([self](float d) {
      if (GameController* c = self.Get()) CallLink(c->links.hud.updateDistanceSlider, d);
    });
  }
  if (PlayerPrefsManager::Guide_Upgrade())
    upgradeGuide.Set([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.showUpgradeGuide);
    });
  RegisterMenuHideEffect();
}

void GameController::RegisterMenuHideEffect() {
  Void_None_Delegate* kickTap = Stage() ? Stage()->KickTapEvent() : nullptr;
  if (!kickTap) return;
  engine::Ref<GameController> self(this);
  if (PlayerPrefsManager::Guide_Swing())
    kickTap->Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.onSwingGuideDone);
    });
  kickTap->Add([self] {
    if (GameController* c = self.Get()) {
      CallLink(c->links.screens.hideUpgradePanel);
      CallLink(c->links.hud.sliderShow);
      CallLink(c->links.screens.hideMenuHighlights);
    }
  });
}

void GameController::GameReset(bool isFirstIn) {
  gameState = GameState::Normal;
  engine::EventStream::Emit("state", {{"state", GameStateName(gameState)}});
  RefershAdUpgradeTime();
  KickStage* stage = Stage();
  if (stage) stage->ResetBallState();
  CallLink(links.screens.resetUI);
  CallLink(links.camera.resetCamera);
  if (stage) stage->ResetSwingController();
  if (stage) stage->PlayIdelAnimation();
  CallLink(links.hud.hideLine);
  CallLink(links.hud.sliderHide);
  ResetClickBounce();
  CallLink(links.course.resetRoad);
  CallLink(links.course.updateRoadPoint);
  if (stage) stage->ShowHintArrows(PlayerPrefsManager::Guide_Upgrade());
  if (!upgradeGuide.Empty() && !CheckCanUnlock()) upgradeGuide.Invoke();
  if (!isFirstIn) {
    CallLink(links.effects.fadeBgmState, true);
    CallLink(links.course.resetItems);
  }
  if (WillShowOffline) OfflineCaluetateAndShow();
}

void GameController::OnResetDone() {
  if (CheckWillShowRate()) {
    if (links.screens.openRate)
      links.screens.openRate([this] { CheckAndShowUnlock(); });
    else
      CheckAndShowUnlock();  // no rating dialog in this scene: go straight on
    return;
  }
  if (CheckCanUnlock()) UnlockBall();
}

void GameController::OnMoneyItemTaken(int amount) {
  KickStage* stage = Stage();
  if (!stage) return;
  stage->PlayEatGoldEffect();
  // The amount appears where the ball is on screen.
  engine::Vec3 viewport(0.5f, 0.5f, 1.0f);
  const engine::Vec3 ballPosition = stage->BallPosition();
  if (links.camera.ballCamWorldToViewport)
    viewport = links.camera.ballCamWorldToViewport(ballPosition);
  else if (engine::Camera* cam = ballCam.Get())
    viewport = cam->WorldToViewportPoint(ballPosition);
  const engine::Vec2 ui =
      links.screens.viewportToUI ? links.screens.viewportToUI(viewport) : engine::Vec2(viewport.x, viewport.y);
  CallLink(links.hud.showEatGold, ui, amount);
}
