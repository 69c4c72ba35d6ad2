// The game controller's wiring of the kick's parts, the reset of the world and what follows it.
#include "engine/core/EventStream.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "game/flow/DistanceBars.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/flow/Hud.h"
#include "game/flow/KickStage.h"
#include "game/flow/PickUps.h"
#include "game/flow/RatingDialog.h"
#include "game/flow/Road.h"
#include "game/flow/ScreenManager.h"
#include "game/flow/Tutorial.h"
#include "game/flow/UpgradePanel.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {
// Gives null when the scene provides no stage, so callers test the result each time instead of
// keeping it.
KickStage* Stage() {
  return engine::Service<KickStage>();
}
}  // namespace

// Connects the stage's three events to their receivers: the judgement drives the kicker, the
// evaluation display and the ball's effect; the strike launches the ball, switches the camera and
// refreshes the upgrade buttons; the distance feeds the slider. An event the stage does not offer
// is skipped. Handlers are added to those present, so a second call on the same stage would
// connect them twice.
void GameController::WireEvents() {
  // Each handler reaches its target when it runs: the stage, a screen or the camera may be gone by
  // then, or may have come since.
  if (Void_EularDetection_Delegate* judgement = Stage() ? Stage()->JudgementEvent() : nullptr) {
    judgement->Add([](EularEvaluation e) {
      if (KickStage* stage = Stage()) stage->KickerSwing(e);
    });
    judgement->Add([](EularEvaluation e) {
      if (Hud* hud = engine::Service<Hud>()) hud->ShowEvaluate(e);
    });
    judgement->Add([](EularEvaluation e) {
      if (KickStage* stage = Stage()) stage->BallFxSet(e);
    });
  }
  if (Void_None_Delegate* strike = Stage() ? Stage()->StrikeEvent() : nullptr) {
    strike->Add([] {
      if (KickStage* stage = Stage()) stage->SwingTheBall();
    });
    strike->Add([] {
      if (FollowCamera* camera = engine::Service<FollowCamera>()) camera->ChangeCameraViewToFollow();
    });
    strike->Add([] {
      if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->UpdateUpgradeButtonState();
    });
  }
  if (Void_Float_Delegate* distance = Stage() ? Stage()->DistanceEvent() : nullptr) {
    distance->Add([](float d) {
      if (DistanceBars* bars = engine::Service<DistanceBars>()) bars->UpdateDistanceSlider(d);
    });
  }
  // upgradeGuide is filled only while the upgrade guide is pending; GameReset takes an empty one
  // to mean there is nothing to show.
  if (PlayerPrefsManager::Guide_Upgrade()) {
    upgradeGuide.Set([] {
      if (Tutorial* guide = engine::Service<Tutorial>()) guide->ShowUpgradeGuide();
    });
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>())
      upgrade->SetOnGuideFinished([] {
        if (Tutorial* guide = engine::Service<Tutorial>()) guide->OnUpgradeGuideDone();
      });
  }
  RegisterMenuHideEffect();
}

void GameController::RegisterMenuHideEffect() {
  Void_None_Delegate* kickTap = Stage() ? Stage()->KickTapEvent() : nullptr;
  if (!kickTap) return;
  // The guide flag is read when the handlers are connected, not at the tap.
  if (PlayerPrefsManager::Guide_Swing())
    kickTap->Add([] {
      if (Tutorial* guide = engine::Service<Tutorial>()) guide->OnSwingGuideDone();
    });
  kickTap->Add([] {
    if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->SetPanelHide();
    if (DistanceBars* bars = engine::Service<DistanceBars>()) bars->SliderShow();
    if (ScreenManager* screens = engine::Service<ScreenManager>()) screens->HideLightObj();
  });
}

void GameController::GameReset(bool isFirstIn) {
  // The state must be Normal before the offline check at the end of this method, because
  // CanShowOffLineReward refuses any other state.
  gameState = GameState::Normal;
  engine::EventStream::Emit("state", {{"state", GameStateName(gameState)}});
  RefershAdUpgradeTime();
  KickStage* stage = Stage();
  if (stage) stage->ResetBallState();
  if (ScreenManager* screens = engine::Service<ScreenManager>()) screens->ResetUI();
  if (FollowCamera* camera = engine::Service<FollowCamera>()) camera->ResetCamera();
  if (stage) stage->ResetSwingController();
  if (stage) stage->PlayIdelAnimation();
  if (Hud* hud = engine::Service<Hud>()) hud->HideLine();
  if (DistanceBars* bars = engine::Service<DistanceBars>()) bars->SliderHide();
  // Gives the next kick its full three bounces and drops a tap still waiting for a contact.
  ResetClickBounce();
  if (Road* road = engine::Service<Road>()) {
    road->ResetRoad();
    road->UpdateRoadPoint();
  }
  if (stage) stage->ShowHintArrows(PlayerPrefsManager::Guide_Upgrade());
  // A ball unlock that is due goes ahead of the guide. This method leaves upgradeGuide filled, so
  // a later reset can show it.
  if (!upgradeGuide.Empty() && !CheckCanUnlock()) upgradeGuide.Invoke();
  // On the first entry no kick has gone before, so the music fade and the pick-up reset are left
  // out.
  if (!isFirstIn) {
    if (GameSound* sound = engine::Service<GameSound>()) sound->FadeBgmState(true);
    if (PickUps* items = engine::Service<PickUps>()) items->Reset();
  }
  // A reward put off earlier gets another try; if something still blocks it,
  // OfflineCaluetateAndShow sets the flag again.
  if (WillShowOffline) OfflineCaluetateAndShow();
}

// Puts the rating prompt ahead of the ball unlock, so the two do not open together: when the
// prompt is shown, the unlock check waits for it to close. Call it once per reset, since
// CheckWillShowRate counts down on each call.
void GameController::OnResetDone() {
  if (CheckWillShowRate()) {
    if (RatingDialog* rate = engine::Service<RatingDialog>()) {
      engine::Ref<GameController> self(this);
      // The close callback is set before the dialog is shown, and it tests the reference because
      // the controller may be gone by the time the player closes it.
      rate->SetOnPopupHide([self] {
        if (GameController* c = self.Get()) c->CheckAndShowUnlock();
      });
      rate->PopupShow(nullptr);
    } else {
      CheckAndShowUnlock();  // no rating dialog in this scene: go straight on
    }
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
  if (engine::Camera* cam = ballCam.Get()) viewport = cam->WorldToViewportPoint(ballPosition);
  // Without a screen manager the viewport figures are used as they are; without a ball camera too,
  // the amount is placed at 0.5, 0.5.
  engine::Vec3 ui(viewport.x, viewport.y, 0.0f);
  if (const ScreenManager* screens = engine::Service<ScreenManager>()) ui = screens->ChangeViewPosToUIPos(viewport);
  if (Hud* hud = engine::Service<Hud>()) hud->ShowEatGold(amount, engine::Vec3(ui.x, ui.y, 0.0f));
}
