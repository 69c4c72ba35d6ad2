#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "game/shared/GameDefine.h"

// The game controller's calls into the screens, the camera, the road, the effects and the sound.
// Each slot stands for one method of the class named beside it; that class fills the slot when it
// is created (and empties it when destroyed), so the controller runs with whatever the scene holds.
// An empty slot is skipped.
struct GameLinks {
  struct Hud {                                                               // UI_Misc and UI_DistanceSlider
    std::function<void(EularEvaluation)> showEvaluate;                       // UI_Misc.ShowEvaluate
    std::function<void(engine::Vec3 landing, bool isNewRecord)> showResult;  // UI_Misc.ShowResult
    std::function<void()> hideLine;                                          // UI_Misc.HideLine
    std::function<void(std::function<void()> atDarkest)> alphaBoardTween;    // UI_Misc.SetAlphaBoardTween
    std::function<void(engine::Vec2 uiPos, int gold)> showEatGold;           // UI_Misc.ShowEatGold
    std::function<void(float distance)> updateDistanceSlider;                // UI_DistanceSlider.UpdateDistanceSlider
    std::function<void()> sliderHide;                                        // UI_DistanceSlider.SliderHide
    std::function<void()> sliderShow;                                        // UI_DistanceSlider: shown at the kick tap
  } hud;
  struct Accounts {                                                // UI_Accounts
    std::function<void(bool isOffline, int gold)> setGoldAndType;  // SetGoldAndType, then shown
    std::function<void()> hideThroughCollect;                      // closing through the collect button
    std::function<bool()> isVisible;
    std::function<void(bool)> setDoubleRewardButtonEnabled;
  } accounts;
  struct Screens {                                                    // UIManager and the other screens
    std::function<void()> resetUI;                                    // UIManager.ResetUI
    std::function<void()> clearPopupFlags;                            // UIManager.ShowPopupDisabledOtherPanel(None)
    std::function<engine::Vec2(engine::Vec3 viewport)> viewportToUI;  // UIManager position conversion
    std::function<void(int ball)> unlockBalls;                        // UI_Ball.UnlockBalls
    std::function<void(int ball)> unlockBallsWithoutEffect;           // UI_Ball.UnlockBallsWithOutEffect
    std::function<void()> refreshUpgradeButtons;                      // UI_Upgrade.UpdateUpgradeButtonState
    std::function<void()> refreshUpgradeReminder;                     // UI_Upgrade.UpdateReminderState
    std::function<void(bool)> upgradeAdsState;                        // UI_Upgrade.UpdateUpgradeAdsState
    std::function<void(bool)> onUpgradeVideoDone;                     // UI_Upgrade.OnVideoAdsDone
    std::function<void()> hideUpgradePanel;                           // the upgrade panel hides at the kick tap
    std::function<void(bool)> updateGoldDynamicly;                    // UI_Menu.UpdateGoldDynamicly
    std::function<void(bool)> updateGoldDelay;                        // UI_Menu.UpdateGoldDelay
    std::function<void()> hideMenuHighlights;                         // the menu's highlight objects, at the kick tap
    std::function<void(std::function<void()> onClose)> openRate;      // the rating dialog, with its close callback
    std::function<void()> showSwingGuide;                             // UI_Guide: the kick tutorial (sets Guide)
    std::function<void()> onSwingGuideDone;                           // UI_Guide.OnSwingGuideDone
    std::function<void()> showUpgradeGuide;                           // UI_Guide.ShowUpgradeGuide
  } screens;
  struct Camera {  // CameraController
    std::function<void()> changeViewToFollow;
    std::function<void()> resetCamera;
    std::function<bool()> isNormalView;
    std::function<engine::Vec3(engine::Vec3 world)> ballCamWorldToViewport;  // through ballCam
  } camera;
  struct Course {                           // RoadManager, BestFlagObj, ItemsToolManager
    std::function<void()> resetRoad;        // RoadManager.ResetRoad
    std::function<void()> updateRoadPoint;  // RoadManager.UpdateRoadPoint
    std::function<void()> hideBestFlag;     // BestFlagObj.HideBest on the road's flag
    std::function<void()> resetItems;       // ItemsToolManager.Reset, when it exists
  } course;
  struct Effects {                            // FxManager and SoundManager
    std::function<void()> normalGoldFx;       // FxManager.NormalGoldFxShow
    std::function<void()> doubleGoldFx;       // FxManager.DoubleGoldFxShow
    std::function<void(bool)> fadeBgmState;   // SoundManager.FadeBgmState
    std::function<void()> playGetGoldEffect;  // SoundManager.PlayGetGoldEffect
  } effects;
};

// Calls a slot when it is filled.
template <class Fn, class... Args>
void CallLink(const Fn& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}
