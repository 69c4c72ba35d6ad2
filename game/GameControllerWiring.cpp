// The game controller's wiring of the kick's parts, the reset of the world and what follows it.
#include "ball/PlayerAnimator.h"
#include "engine/core/EventStream.h"
#include "game/GameController.h"
#include "progression/PlayerPrefsManager.h"

void GameController::WireEvents() {
  PlayerAnimator* kicker = playerAnimator.Get();
  if (kicker) {
    engine::Ref<GameController> self(this);
    kicker->OnSwingAnimationDone.Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.camera.changeViewToFollow);
    });
    kicker->OnSwingAnimationDone.Add([self] {
      if (GameController* c = self.Get()) CallLink(c->links.screens.refreshUpgradeButtons);
    });
  }
  if (PlayerPrefsManager::Guide_Upgrade()) upgradeGuide.Set([this] { CallLink(links.screens.showUpgradeGuide); });
}

void GameController::RegisterMenuHideEffect() {}

void GameController::GameReset(bool isFirstIn) {
  gameState = GameState::Normal;
  engine::EventStream::Emit("state", {{"state", GameStateName(gameState)}});
  RefershAdUpgradeTime();
  CallLink(links.screens.resetUI);
  CallLink(links.camera.resetCamera);
  if (PlayerAnimator* kicker = playerAnimator.Get()) kicker->PlayIdelAnimation();
  CallLink(links.hud.hideLine);
  CallLink(links.hud.sliderHide);
  ResetClickBounce();
  CallLink(links.course.resetRoad);
  CallLink(links.course.updateRoadPoint);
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
      CheckAndShowUnlock();
    return;
  }
  if (CheckCanUnlock()) UnlockBall();
}

void GameController::OnMoneyItemTaken(int amount) {}
