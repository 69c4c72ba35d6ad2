#include "game/screens/UI_Guide.h"

#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/ball/Ball.h"
#include "game/ball/Trajectory.h"
#include "game/flow/GameController.h"
#include "game/host/MyAnalytics.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Upgrade.h"
#include "game/screens/UI_UpgradeItem.h"

namespace {

UIManager* Manager() {
  return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

UI_Upgrade* Panel() {
  UIManager* manager = Manager();
  return manager ? manager->ui_Upgrade.Get() : nullptr;
}

// The label sits under the finger in play, and centred above the lifted button in the upgrade
// step; there the fingertip rests on the button's lower right, clear of the price.
constexpr engine::Vec3 kLabelInPlay{0.0f, -90.0f, 0.0f};
constexpr float kLabelAboveButton = 92.0f;
constexpr engine::Vec3 kFingerOnButton{62.0f, -18.0f, 0.0f};

}  // namespace

int UI_Guide::uiType() const {
  return UIManager::None;
}

bool UI_Guide::CheckWillShowGuide() {
  return PlayerPrefsManager::Guide_Swing() || PlayerPrefsManager::Guide_Click_Reward() ||
         PlayerPrefsManager::Guide_Upgrade();
}

void UI_Guide::Init() {
  RegisterMessage("ShowClickGuide", [this] { ShowClickGuide(); });
  RegisterMessage("ShowHighLightAndFinger", [this] { ShowHighLightAndFinger(); });
  if (!CheckWillShowGuide()) {
    // Every step has been taught on this profile: the tutorial is over for good.
    engine::Destroy(&gameObject());
    return;
  }
  if (engine::Transform* t = transform().Find("overlay/FingerPoint")) FingerUI.Reset(&t->gameObject());
  if (engine::Transform* t = transform().Find("overlay/Mask_Sprite"))
    maskTween.Reset(t->gameObject().GetComponent<engine::ui::TweenAlpha>());
  if (engine::Transform* t = transform().Find("overlay/Guide_Label")) {
    guide_Label.Reset(t->gameObject().GetComponent<engine::ui::UILabel>());
    labelTweenAlpha.Reset(t->gameObject().GetComponent<engine::ui::TweenAlpha>());
  }
  if (engine::Transform* t = transform().Find("overlay/tapCatcher")) {
    tapCatcher.Reset(&t->gameObject());
    engine::Ref<UI_Guide> self(this);
    engine::ui::UIEventListener::Get(t->gameObject())->onPress = [self](engine::GameObject*, bool pressed) {
      if (UI_Guide* guide = self.Get(); guide && pressed) guide->OnClickGuideDone();
    };
  }
  if (engine::Transform* overlay = transform().Find("overlay")) overlay->gameObject().SetActive(false);
  provision_.Provide(this);
}

void UI_Guide::Update() {
  WatchFlightForClickGuide();
}

void UI_Guide::OnDestroy() {
  AbandonStep();
}

void UI_Guide::OnApplicationQuit() {
  AbandonStep();
}

// ---- What every step shares ----

void UI_Guide::SetGameState(GameState next) {
  if (GameController::gameState == next) return;
  GameController::gameState = next;
  engine::EventStream::Emit("state", {{"state", GameStateName(next)}});
}

void UI_Guide::BeginStep(Step step, int layer) {
  step_ = step;
  SetGameState(GameState::Guide);
  if (engine::Transform* overlay = transform().Find("overlay")) overlay->gameObject().SetActive(true);
  if (UIManager* manager = Manager()) {
    manager->isBackListnerEnabled = false;
    manager->ShowPopupDisabledOtherPanel(layer);
    layerPushed_ = true;
  }
  if (engine::GameObject* catcher = tapCatcher.Get()) catcher->SetActive(step == Step::Click);
  engine::EventStream::Emit("screen", {{"name", "UI_Guide"}, {"shown", true}});
}

void UI_Guide::EndStep() {
  if (step_ == Step::None) return;
  step_ = Step::None;
  if (engine::Transform* overlay = transform().Find("overlay")) overlay->gameObject().SetActive(false);
  if (UIManager* manager = Manager()) {
    manager->isBackListnerEnabled = true;
    if (layerPushed_) manager->HidePopupEnabledOtherPanel();
  }
  layerPushed_ = false;
  engine::EventStream::Emit("screen", {{"name", "UI_Guide"}, {"shown", false}});
}

void UI_Guide::AbandonStep() {
  if (step_ == Step::None) return;
  CancelInvoke();
  if (step_ == Step::Click) {
    engine::Time::SetTimeScale(frozenTimeScale_);
    SetGameState(GameState::Run);
  } else {
    SetGameState(GameState::Normal);
  }
  BackToNormalParent();
  EndStep();
}

// ---- Helpers ----

void UI_Guide::ShowGuideLabel(std::string_view text) {
  engine::ui::UILabel* label = guide_Label.Get();
  if (!label) return;
  label->gameObject().SetActive(true);
  label->SetText(text);
  if (engine::ui::TweenAlpha* fade = labelTweenAlpha.Get()) fade->PlayForwardFromStart();
}

void UI_Guide::ShowFinger(engine::Vec3 pos) {
  engine::GameObject* finger = FingerUI.Get();
  if (!finger) return;
  finger->SetActive(true);
  finger->transform().SetLocalPosition(pos);
}

void UI_Guide::ShowMask() {
  engine::ui::TweenAlpha* mask = maskTween.Get();
  if (!mask) return;
  mask->gameObject().SetActive(true);
  mask->PlayForwardFromStart();
}

void UI_Guide::HideMaks() {
  engine::ui::TweenAlpha* mask = maskTween.Get();
  if (!mask) return;
  mask->gameObject().SetActive(true);
  mask->gameObject().SetActive(false);
}

void UI_Guide::ChangePanelToGuide(engine::Transform* target) {
  engine::Transform* overlay = transform().Find("overlay");
  if (!target || !target->Parent() || !overlay || changeTrans.Get()) return;
  engine::Transform* parent = target->Parent();
  changeTrans.Reset(&target->gameObject());
  lastParent.Reset(&parent->gameObject());
  // The control rides on a stand-in for its parent (same place and scale on screen), so what it
  // animates in its own local space, such as its pulse, looks the same above the mask. Widgets
  // find their panel as they draw: under the overlay it draws in the overlay's panel.
  engine::GameObject* carrier = engine::GameObject::Create("lifted", &overlay->gameObject());
  carrier->SetLayer(gameObject().Layer());
  carrier->transform().SetPosition(parent->Position());
  carrier->transform().SetRotation(parent->Rotation());
  const engine::Vec3 scale = parent->LossyScale() / overlay->LossyScale();
  carrier->transform().SetLocalScale(scale);
  target->SetParent(&carrier->transform(), false);
}

void UI_Guide::BackToNormalParent() {
  engine::GameObject* target = changeTrans.Get();
  engine::GameObject* parent = lastParent.Get();
  engine::Transform* carrier = target ? target->transform().Parent() : nullptr;
  if (target && parent) target->transform().SetParent(&parent->transform(), false);
  if (carrier && carrier->gameObject().Name() == "lifted") engine::Destroy(&carrier->gameObject());
  changeTrans.Reset();
  lastParent.Reset();
}

// ---- The kick step ----

void UI_Guide::SwingGuideShow() {
  if (!PlayerPrefsManager::Guide_Swing() || step_ != Step::None) return;
  BeginStep(Step::Swing, UIManager::None);
  ShowFinger(FINGER_IN_PLAY);
  if (engine::ui::UILabel* label = guide_Label.Get()) label->transform().SetLocalPosition(kLabelInPlay);
  ShowGuideLabel(SWING_TEXT);
  HideMaks();
  if (UI_Upgrade* panel = Panel()) panel->HideAllPage();
  MyAnalytics::GuideShowSwing();
}

void UI_Guide::OnSwingGuideDone() {
  if (!PlayerPrefsManager::Guide_Swing()) return;
  PlayerPrefsManager::SetGuide_Swing(false);
  engine::PlayerPrefs::Save();
  EndStep();
  MyAnalytics::GuideDoneSwing();
  // With the upgrade step already taught, nothing else opens the strength page again.
  if (!PlayerPrefsManager::Guide_Upgrade())
    if (UI_Upgrade* panel = Panel()) panel->ChangePage(UI_Upgrade::STRENGTH_INDEX);
}

// ---- The tap-bounce step ----

void UI_Guide::WatchFlightForClickGuide() {
  // Taught once the kick and the upgrade are: in the first flight after those, as the ball falls
  // towards the ground, so that the tap it asks for makes the ball jump at that contact.
  if (step_ != Step::None || clickAsked_ || GameController::gameState != GameState::Run) return;
  if (!PlayerPrefsManager::Guide_Click_Reward() || PlayerPrefsManager::Guide_Swing() ||
      PlayerPrefsManager::Guide_Upgrade())
    return;
  const GameController* game = UIManager::Controller();
  if (!game || !game->canClickBounce || game->curBounceTimes > 0 || game->willBounceWhileCollision) return;
  ::Ball* ball = engine::Service<::Ball>();
  engine::Rigidbody* body = ball ? ball->ballRigid.Get() : nullptr;
  if (!body || ball->IsBallStopFlag || body->IsKinematic()) return;
  const engine::Vec3 velocity = body->Velocity();
  if (velocity.y > -1.0f) return;
  float radius = 0.2f;
  if (const engine::SphereCollider* sphere = ball->curSphereCol.Get()) radius = sphere->Radius();
  const engine::Vec3 below = body->Position() - engine::Vec3(0.0f, radius + 0.01f, 0.0f);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(below, engine::Vec3(0.0f, -1.0f, 0.0f), hit, 1000.0f,
                                engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore))
    return;
  // At its present falling speed: gravity only brings the ground sooner, drag can only slow the
  // fall so far, so the contact comes no later than this.
  const float timeToGround = hit.distance / -velocity.y;
  if (timeToGround > CLICK_GUIDE_LEAD) return;
  clickAsked_ = true;
  ClickGoldGuideShow();
}

void UI_Guide::ClickGoldGuideShow() {
  if (!PlayerPrefsManager::Guide_Click_Reward()) return;
  Invoke("ShowClickGuide", 0.5f);
}

void UI_Guide::ShowClickGuide() {
  clickAsked_ = false;
  // The flight may have ended in the half second: the step waits for another one.
  if (!PlayerPrefsManager::Guide_Click_Reward() || step_ != Step::None || GameController::gameState != GameState::Run)
    return;
  ::Ball* ball = engine::Service<::Ball>();
  if (ball) ball->UpdateFxParentPos();
  BeginStep(Step::Click, UIManager::None);
  ShowFinger(FINGER_IN_PLAY);
  if (engine::ui::UILabel* label = guide_Label.Get()) label->transform().SetLocalPosition(kLabelInPlay);
  ShowGuideLabel(CLICK_TEXT);
  HideMaks();
  // The flight freezes; a time-scale change still under way ends first, so nothing thaws it.
  if (ball) engine::Tween::Kill(ball->CurTrajectory.Get(), true);
  frozenTimeScale_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0.0f);
  if (UI_Upgrade* panel = Panel()) panel->ChangePage(UI_Upgrade::STRENGTH_INDEX);
  MyAnalytics::GuideShowClick();
}

void UI_Guide::OnClickGuideDone() {
  if (!PlayerPrefsManager::Guide_Click_Reward() || GameController::gameState != GameState::Guide ||
      step_ != Step::Click)
    return;
  PlayerPrefsManager::SetGuide_Click_Reward(false);
  engine::PlayerPrefs::Save();
  EndStep();
  // The flight goes on at the pace it had.
  engine::Time::SetTimeScale(frozenTimeScale_);
  SetGameState(GameState::Run);
  MyAnalytics::GuideDoneClick();
}

// ---- The upgrade step ----

void UI_Guide::ShowUpgradeGuide() {
  if (PlayerPrefsManager::Guide_Swing() || !PlayerPrefsManager::Guide_Upgrade() || step_ != Step::None) return;
  // The step can only end with an upgrade: it waits for a reset where the strength level can be
  // bought or taken for free.
  const GameController* game = UIManager::Controller();
  const int level = PlayerPrefsManager::Stength_Level();
  const bool free = game && game->CurAdsUpgradeIndex() == UI_Upgrade::STRENGTH_INDEX;
  if (!free && PlayerPrefsManager::Gold() < UI_UpgradeItem::GetUpgradeGold(UI_UpgradeItem::STRENGTH_INDEX, level))
    return;
  if (engine::ui::UILabel* label = guide_Label.Get()) label->SetText("");
  BeginStep(Step::Upgrade, UIManager::Upgrade);
  // The call to kick would contradict the step.
  if (UIManager* manager = Manager()) manager->HideLightObj();
  if (engine::GameObject* finger = FingerUI.Get()) finger->SetActive(false);
  ShowMask();
  MyAnalytics::GuideShowUpgrade();
  if (UI_Upgrade* panel = Panel()) panel->ChangePage(UI_Upgrade::STRENGTH_INDEX);
  Invoke("ShowHighLightAndFinger", 0.5f);
}

void UI_Guide::ShowHighLightAndFinger() {
  if (step_ != Step::Upgrade) return;
  UI_Upgrade* panel = Panel();
  UI_UpgradeItem* page = panel ? panel->Page(UI_Upgrade::STRENGTH_INDEX) : nullptr;
  engine::ui::UISprite* button = page ? page->BtnSp.Get() : nullptr;
  if (!button) return;
  ChangePanelToGuide(&button->transform());
  engine::Transform* overlay = transform().Find("overlay");
  const engine::Vec3 at = overlay->InverseTransformPoint(button->transform().Position());
  const float scale = button->transform().LossyScale().x / overlay->LossyScale().x;
  if (engine::ui::UILabel* label = guide_Label.Get())
    label->transform().SetLocalPosition(engine::Vec3(0.0f, at.y + kLabelAboveButton * scale, 0.0f));
  ShowGuideLabel(UPGRADE_TEXT);
  ShowFinger(at + kFingerOnButton * scale);
}

void UI_Guide::OnUpgradeGuideDone() {
  if (!PlayerPrefsManager::Guide_Upgrade()) return;
  PlayerPrefsManager::SetGuide_Upgrade(false);
  engine::PlayerPrefs::Save();
  CancelInvoke("ShowHighLightAndFinger");
  SetGameState(GameState::Normal);
  BackToNormalParent();
  const bool wasShowing = step_ == Step::Upgrade;
  EndStep();
  if (UIManager* manager = Manager(); manager && wasShowing) manager->ShowLightObj();
  MyAnalytics::GuideDoneUpgrade();
  if (GameController* game = UIManager::Controller()) game->UnlockBall();
}
