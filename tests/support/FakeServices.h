/*
 * Lets a test of the lower layers see what they asked of the services above them. A fake is both a
 * component and the interface it stands for, so the code under test reaches it through the
 * interface while the test keeps the concrete pointer from Make and reads its recordings. Void
 * methods add their name to `calls`, and some also keep their arguments in a typed list beside it.
 * Const queries leave no record; they answer from public fields the test sets or echo their
 * argument. A callback handed over is either run at once or kept for the test to fire.
 */
#pragma once
// Recording stand-ins for the services the layers above provide, for tests of the layers below.
// Each is a component that provides its interface when it wakes and withdraws it when destroyed,
// as the real providers do, and records every call by the interface method's name.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/ball/BallShadow.h"
#include "game/character/CharacterShadow.h"
#include "game/character/DeviceQuality.h"
#include "game/flow/BallScreen.h"
#include "game/flow/DistanceBars.h"
#include "game/flow/Effects.h"
#include "game/flow/FollowCamera.h"
#include "game/flow/GameSound.h"
#include "game/flow/Hud.h"
#include "game/flow/MenuBar.h"
#include "game/flow/PickUps.h"
#include "game/flow/RatingDialog.h"
#include "game/flow/RecordFlag.h"
#include "game/flow/ResultDialog.h"
#include "game/flow/Road.h"
#include "game/flow/ScreenManager.h"
#include "game/flow/Tutorial.h"
#include "game/flow/UpgradePanel.h"

namespace fakes {

// Common base of the fakes: recording, counting and provision live here, so a derived fake only
// overrides the interface's own methods and passes each name to Called.
template <class I>
class Fake : public engine::Component, public I {
 public:
  // Every call, in order. `log`, when set, receives them too (an order across several fakes).
  std::vector<std::string> calls;
  // Not owned: the list must outlive the fake, or at least its last call. Entries are bare method
  // names, so calls that share a name, such as Reset on PickUps and on BallShadow, look the same
  // in a shared log.
  std::vector<std::string>* log = nullptr;

  // Matches the whole name exactly. With calls PopupShow, PopupHideThroughCollect, PopupShow,
  // Count("PopupShow") is 2. A misspelt name gives 0, so a check that something was not called
  // passes on a typo.
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& c : calls) n += c == name ? 1 : 0;
    return n;
  }

 protected:
  // A derived fake that overrides Awake must call this one, or the interface is not provided.
  void Awake() override { provision_.Provide(this); }
  void Called(std::string name) {
    // The shared log is given its copy first, because the next line moves the string away.
    if (log) log->push_back(name);
    calls.push_back(std::move(name));
  }

 private:
  // Declared last in this class, so it is destroyed before `calls`; the interface is withdrawn
  // while the recordings still exist.
  engine::Provision<I> provision_;
};

// A fake of type F on a new object of the current scene; it provides at once (outside a build
// scope).
template <class F>
F* Make(const std::string& name = "Fake") {
  // Returns the concrete F, not its interface, so the test can reach the recorded lists and the
  // settable fields.
  return engine::GameObject::Create(name)->AddComponent<F>();
}

class FakeHud : public Fake<Hud> {
 public:
  // Position and best flag of every ShowResult, in call order.
  std::vector<std::pair<engine::Vec3, bool>> results;
  // Gold amounts of every ShowEatGold; the position is not kept.
  std::vector<int> eaten;
  void ShowEvaluate(EularEvaluation) override { Called("ShowEvaluate"); }
  void ShowResult(engine::Vec3 pos, bool isBest) override {
    Called("ShowResult");
    results.emplace_back(pos, isBest);
  }
  void HideLine() override { Called("HideLine"); }
  // No fade: the darkest moment comes at once.
  void SetAlphaBoardTween(std::function<void()> onDarkest) override {
    Called("SetAlphaBoardTween");
    // Runs inside the call, after it has been recorded, so whatever the callback triggers comes
    // later in `calls` and `log`. By the time SetAlphaBoardTween returns, the work meant for the
    // dark moment is done and no frames have to be run.
    if (onDarkest) onDarkest();
  }
  void ShowEatGold(int gold, engine::Vec3) override {
    Called("ShowEatGold");
    eaten.push_back(gold);
  }
};

class FakeDistanceBars : public Fake<DistanceBars> {
 public:
  // Only the fact of the call is kept; the slider's value is dropped.
  void UpdateDistanceSlider(float) override { Called("UpdateDistanceSlider"); }
  void SliderShow() override { Called("SliderShow"); }
  void SliderHide() override { Called("SliderHide"); }
};

class FakeResultDialog : public Fake<ResultDialog> {
 public:
  std::vector<std::pair<bool, int>> filled;  // (offline, gold) of every SetGoldAndType
  // Set by the test alone: PopupShow and PopupHideThroughCollect do not change it, so code that
  // polls IsVisible after showing the dialog still reads false until the test says otherwise.
  bool visible = false;
  void SetGoldAndType(bool isOffline, int gold) override {
    Called("SetGoldAndType");
    filled.emplace_back(isOffline, gold);
  }
  void PopupShow(engine::GameObject*) override { Called("PopupShow"); }
  void PopupHideThroughCollect() override { Called("PopupHideThroughCollect"); }
  bool IsVisible() const override { return visible; }
  void SetDoubleRewardButtonEnabled(bool) override { Called("SetDoubleRewardButtonEnabled"); }
};

class FakeScreenManager : public Fake<ScreenManager> {
 public:
  void ResetUI() override { Called("ResetUI"); }
  void ShowPopupDisabledOtherPanel(int) override { Called("ShowPopupDisabledOtherPanel"); }
  void HideLightObj() override { Called("HideLightObj"); }
  // The identity instead of a projection: (1, 2, 3) comes back as (1, 2, 3), so a test can compare
  // a UI position directly with the world position it came from.
  engine::Vec3 ChangeViewPosToUIPos(engine::Vec3 pos) const override { return pos; }
};

// Stores each unlock in the profile through `store`, as the ball screen does once it has shown it.
class FakeBallScreen : public Fake<BallScreen> {
 public:
  // Ids by the way they were unlocked: `presented` through UnlockBalls, `silent` through
  // UnlockBallsWithOutEffect. Repeated ids are kept.
  std::vector<int> presented, silent;
  // Left empty, an unlock is recorded but stored nowhere, so code that reads the profile
  // afterwards still finds the ball locked.
  std::function<void(int)> store;
  void UnlockBalls(int id) override {
    Called("UnlockBalls");
    presented.push_back(id);
    if (store) store(id);
  }
  void UnlockBallsWithOutEffect(int id) override {
    Called("UnlockBallsWithOutEffect");
    silent.push_back(id);
    if (store) store(id);
  }
};

class FakeUpgradePanel : public Fake<UpgradePanel> {
 public:
  // Kept but not run here: the test calls it to play the end of the guide. It is empty until
  // SetOnGuideFinished has been called, and calling an empty std::function throws. A later call
  // replaces the earlier callback.
  std::function<void()> onGuideFinished;
  void UpdateUpgradeButtonState() override { Called("UpdateUpgradeButtonState"); }
  void UpdateReminderState() override { Called("UpdateReminderState"); }
  void UpdateUpgradeAdsState(bool) override { Called("UpdateUpgradeAdsState"); }
  void OnVideoAdsDone(bool) override { Called("OnVideoAdsDone"); }
  void SetPanelHide() override { Called("SetPanelHide"); }
  void SetPanelShow() override { Called("SetPanelShow"); }
  void SetOnGuideFinished(std::function<void()> fn) override {
    Called("SetOnGuideFinished");
    onGuideFinished = std::move(fn);
  }
};

class FakeMenuBar : public Fake<MenuBar> {
 public:
  void UpdateGoldDynamicly(float) override { Called("UpdateGoldDynamicly"); }
  void UpdateGoldDelay(float) override { Called("UpdateGoldDelay"); }
};

class FakeRatingDialog : public Fake<RatingDialog> {
 public:
  // Fired by the test to stand for the player closing the dialog; PopupShow does not run it, so a
  // flow waiting on it stays waiting until then.
  std::function<void()> onHidden;
  void SetOnPopupHide(std::function<void()> fn) override {
    Called("SetOnPopupHide");
    onHidden = std::move(fn);
  }
  void PopupShow(engine::GameObject*) override { Called("PopupShow"); }
};

class FakeTutorial : public Fake<Tutorial> {
 public:
  void SwingGuideShow() override { Called("SwingGuideShow"); }
  void OnSwingGuideDone() override { Called("OnSwingGuideDone"); }
  void ShowUpgradeGuide() override { Called("ShowUpgradeGuide"); }
  void OnUpgradeGuideDone() override { Called("OnUpgradeGuideDone"); }
};

class FakeFollowCamera : public Fake<FollowCamera> {
 public:
  // The answers of IsNormalCamera and TargetRotaPitch. The recorded camera calls do not change
  // them, so a test of another view must set `normal` to false itself.
  bool normal = true;
  float pitch = 0.0f;
  void ChangeCameraViewToFollow() override { Called("ChangeCameraViewToFollow"); }
  void ResetCamera() override { Called("ResetCamera"); }
  void CameraFixedUpdate() override { Called("CameraFixedUpdate"); }
  bool IsNormalCamera() const override { return normal; }
  float TargetRotaPitch() const override { return pitch; }
  void ShowShakeTween() override { Called("ShowShakeTween"); }
  void StartCameraTime() override { Called("StartCameraTime"); }
};

class FakeRoad : public Fake<Road> {
 public:
  std::function<void(float)> floor;  // what SetFloorMaterial does, when set
  void ResetRoad() override { Called("ResetRoad"); }
  void UpdateRoadPoint() override { Called("UpdateRoadPoint"); }
  void SetFloorMaterial(float bouncer) override {
    Called("SetFloorMaterial");
    // Runs after the call is recorded and receives the same bouncer value, which is not stored
    // otherwise.
    if (floor) floor(bouncer);
  }
};

class FakePickUps : public Fake<PickUps> {
 public:
  void Reset() override { Called("Reset"); }
  // Only records: the rigidbody passed in is left as it was, so no path is simulated on it.
  void SimulateAirItemPath(engine::Rigidbody&, engine::Vec3) override { Called("SimulateAirItemPath"); }
};

class FakeRecordFlag : public Fake<RecordFlag> {
 public:
  void HideBest() override { Called("HideBest"); }
  void UpdatePos(float) override { Called("UpdatePos"); }
};

class FakeEffects : public Fake<Effects> {
 public:
  // Position and normal of every ShowBounce, paired so that entry i describes bounce i.
  std::vector<std::pair<engine::Vec3, engine::Vec3>> bounces;
  std::vector<engine::Vec3> smoke;
  void NormalGoldFxShow() override { Called("NormalGoldFxShow"); }
  void DoubleGoldFxShow() override { Called("DoubleGoldFxShow"); }
  void ShowBounce(engine::Vec3 pos, engine::Vec3 normalDir) override {
    Called("ShowBounce");
    bounces.emplace_back(pos, normalDir);
  }
  void ShowSmokeFx(engine::Vec3 position) override {
    Called("ShowSmokeFx");
    smoke.push_back(position);
  }
  void PlayHitCamera() override { Called("PlayHitCamera"); }
  void ShowFireworks(engine::Vec3, bool) override { Called("ShowFireworks"); }
  void ShowUpgradeFireworks(engine::Vec3) override { Called("ShowUpgradeFireworks"); }
  void ColorRibbonShow() override { Called("ColorRibbonShow"); }
  void ColorRibbonShowLow() override { Called("ColorRibbonShowLow"); }
  void RotateFxShow() override { Called("RotateFxShow"); }
  void RotateFxShowLow() override { Called("RotateFxShowLow"); }
};

class FakeGameSound : public Fake<GameSound> {
 public:
  // Holds volumes only, so its size equals Count("PlayUpspringEffect") as long as the test clears
  // neither list.
  std::vector<float> upspring;  // volumes of every PlayUpspringEffect
  std::vector<bool> fades;      // every FadeBgmState
  void InitBgm() override { Called("InitBgm"); }
  void ChangeBgmState(bool) override { Called("ChangeBgmState"); }
  void FadeBgmState(bool isOn) override {
    Called("FadeBgmState");
    fades.push_back(isOn);
  }
  void ChangeSoundEffectState(bool) override { Called("ChangeSoundEffectState"); }
  void PlayButtonEffect() override { Called("PlayButtonEffect"); }
  void PlayGameFinishEffect() override { Called("PlayGameFinishEffect"); }
  void PlayGoldEffect() override { Called("PlayGoldEffect"); }
  void PlayHitEffect() override { Called("PlayHitEffect"); }
  void PlayUnlockEffect() override { Called("PlayUnlockEffect"); }
  void PlayUpgradeEffect() override { Called("PlayUpgradeEffect"); }
  void PlayPerfectEffect() override { Called("PlayPerfectEffect"); }
  void PlayUpspringEffect(float volume) override {
    Called("PlayUpspringEffect");
    upspring.push_back(volume);
  }
  void PlayBouncerEffect() override { Called("PlayBouncerEffect"); }
  void PlayCarDestroyEffect() override { Called("PlayCarDestroyEffect"); }
  void PlayGetGoldEffect() override { Called("PlayGetGoldEffect"); }
  void PlayBestRecord() override { Called("PlayBestRecord"); }
};

// Answers with `level`; effects are shown from Medium up, as the quality manager's rule is.
class FakeDeviceQuality : public Fake<DeviceQuality> {
 public:
  Quality level = Quality::High;
  Quality CurrentQuality() const override { return level; }
  // Compares enumerators, so it relies on Quality being declared from lowest to highest. The
  // default High shows effects; Medium is the lowest level that still does.
  bool WillShowFx() const override { return level >= Quality::Medium; }
};

class FakeBallShadow : public Fake<BallShadow> {
 public:
  // Sizes, not pointers: resets with three targets and then none leave {3, 0}, which stays
  // readable after the objects are destroyed.
  std::vector<size_t> casters;  // the list size of every Reset
  void EnableRealTimeShadow() override { Called("EnableRealTimeShadow"); }
  void DisableRealTimeShadow() override { Called("DisableRealTimeShadow"); }
  void Reset(const std::vector<engine::GameObject*>& targets) override {
    Called("Reset");
    casters.push_back(targets.size());
  }
};

class FakeCharacterShadow : public Fake<CharacterShadow> {
 public:
  std::vector<engine::GameObject*> targets;  // the casters of the last Reset
  void EnableRealTimeShadow() override { Called("EnableRealTimeShadow"); }
  void DisableRealTimeShadow() override { Called("DisableRealTimeShadow"); }
  void Reset(const std::vector<engine::GameObject*>& list) override {
    Called("Reset");
    // Replaces the previous list, unlike the ball shadow's record, which grows. The pointers are
    // not owned and are only good while their objects live.
    targets = list;
  }
};

}  // namespace fakes
