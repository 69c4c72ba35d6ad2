#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/Tutorial.h"
#include "game/screens/UI_Base.h"
#include "game/shared/GameState.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class TweenAlpha;
class UILabel;
}  // namespace ui
}  // namespace engine

// The first-run tutorial overlay: a pointing finger, a short label and a mask that dims all but
// the control it lifts above it. It teaches three steps once each, every one remembered by its
// profile flag (1 while pending): the kick ("Guide_Swing"), the in-air tap bounce
// ("Guide_Click_Reward") and the first upgrade ("Guide_Upgrade"). While a step shows, the game is
// in the Guide state, the back key is off and one layer is pushed on the screen manager's button
// set. Provides itself as the game controller's Tutorial while any step is pending.
class UI_Guide : public UI_Base, public Tutorial {
 public:
  // The overlay's children, found by name when it is created.
  engine::Ref<engine::GameObject> FingerUI;             // "FingerPoint"
  engine::Ref<engine::ui::TweenAlpha> maskTween;        // on "Mask_Sprite"
  engine::Ref<engine::ui::UILabel> guide_Label;         // "Guide_Label"
  engine::Ref<engine::ui::TweenAlpha> labelTweenAlpha;  // on "Guide_Label"
  // The control lifted above the mask and the parent it came from, while lifted.
  engine::Ref<engine::GameObject> changeTrans;
  engine::Ref<engine::GameObject> lastParent;
  // Takes the tap that ends the tap-bounce step (the whole screen, while that step shows).
  engine::Ref<engine::GameObject> tapCatcher;

  static constexpr const char* SWING_TEXT = "tap to kick";
  static constexpr const char* CLICK_TEXT = "tap to bounce";
  static constexpr const char* UPGRADE_TEXT = "tap to upgrade";
  // The finger's place for the two in-play steps.
  static constexpr engine::Vec3 FINGER_IN_PLAY{0.0f, 50.0f, 0.0f};
  // The tap-bounce step shows while the ball falls this long (scaled seconds) before it meets the
  // ground: the step's own half-second wait, then a quarter second left, inside the tap's window.
  static constexpr float CLICK_GUIDE_LEAD = 0.75f;

  int uiType() const override;

  // True while any of the three steps is pending.
  static bool CheckWillShowGuide();

  // The kick step: shown at start-up while pending, ended by the tap that kicks.
  void SwingGuideShow() override;
  void OnSwingGuideDone() override;
  // The tap-bounce step: shown half a second after it is asked for, during a flight; the flight
  // freezes until the player taps.
  void ClickGoldGuideShow();
  void ShowClickGuide();
  void OnClickGuideDone();
  // The upgrade step: shown at a reset once the kick step is done; the strength page's button is
  // lifted above the mask half a second later; the first upgrade ends it.
  void ShowUpgradeGuide() override;
  void ShowHighLightAndFinger();
  void OnUpgradeGuideDone() override;

  void ShowGuideLabel(std::string_view text);
  // The finger at a position in the overlay.
  void ShowFinger(engine::Vec3 pos);
  void ShowMask();
  void HideMaks();
  // Moves a control under the overlay, keeping its place on screen, so it draws above the mask.
  void ChangePanelToGuide(engine::Transform* target);
  // Puts the lifted control back under its parent.
  void BackToNormalParent();

  // A step is showing now.
  bool IsStepShowing() const { return step_ != Step::None; }

 protected:
  void Init() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  enum class Step { None, Swing, Click, Upgrade };
  // What every step does when it shows, and undoes when it ends: the Guide state, the overlay, the
  // back key and one layer on the button set.
  void BeginStep(Step step, int layer);
  void EndStep();
  // The tutorial's runtime state undone without touching the flags, when the overlay goes in the
  // middle of a step: the next launch shows that step again.
  void AbandonStep();
  // The in-play binding of the tap-bounce step: asks for it while the ball falls towards the ground.
  void WatchFlightForClickGuide();
  // Sets the game state and reports it on the event stream.
  void SetGameState(GameState state);
  engine::Provision<Tutorial> provision_;
  Step step_ = Step::None;
  bool clickAsked_ = false;
  bool layerPushed_ = false;
  float frozenTimeScale_ = 1.0f;
};
