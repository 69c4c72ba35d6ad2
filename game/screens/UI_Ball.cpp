// The ball collection: opening and closing, the unlocks and their celebration, the automatic close.
// The grid's buttons, their looks, selection and scrolling are in UI_BallButtons.cpp.
#include "game/screens/UI_Ball.h"

#include <algorithm>
#include <string>

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/flow/UpgradePanel.h"
#include "game/presentation/CameraController.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/BallPictures.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UI_RewardCup.h"

int UI_Ball::uiType() const {
  return UIManager::Ball;
}

// ---- Life ----

void UI_Ball::Init() {
  // The ball in play follows the chosen ball.
  OnBallChanged.Add([](int id) {
    if (::Ball* ball = engine::Service<::Ball>()) ball->ChangeBall(id);
  });
  if (UI_RewardCup* cup = ui_RewardCup.Get()) cup->ui_Ball.Reset(this);
  CheckPlayedBall();
  provision_.Provide(this);
}

void UI_Ball::Start() {
  engine::Ref<UI_Ball> self(this);
  if (engine::ui::TweenPosition* t = popup_anima.Get()) {
    t->ResetToBeginning();
    t->onFinished.Add([self] {
      if (UI_Ball* s = self.Get()) s->OnUnlockPanelShowDone();
    });
  }
  isShowPopup = false;
  RegisterButtons();
  GenerateButtons();
  if (engine::GameObject* catcher = backButton.Get()) catcher->SetActive(false);
  if (engine::GameObject* g = gridTrans.Get()) g->SetActive(false);
  // The pictures are rendered once a run; the first screen of a run starts them here, under the
  // loading screen, so opening the screen never waits for them.
  BallPictures::Request([self](const std::shared_ptr<engine::ui::UIAtlas>& atlas) {
    if (UI_Ball* s = self.Get()) s->ShowPictures(atlas);
  });
}

void UI_Ball::Update() {
  UpdateAutoBack();
  if (isShowPopup)
    if (engine::ui::UIProgressBar* bar = scrollbar.Get()) bar->SetValue(ScrollOffset() / SCROLL_VIEW_MAX_Y);
}

int UI_Ball::PlayableBall(int curBall, int maxBallId) {
  const int highest = std::clamp(maxBallId, 1, BallCount);
  if (curBall < 1) return 1;
  return std::min(curBall, highest);
}

void UI_Ball::CheckPlayedBall() {
  // A damaged or hand-edited profile may name a ball the player does not have.
  const int cur = PlayerPrefsManager::CurBall();
  const int highest = PlayerPrefsManager::GetBallMaxID();
  const int play = PlayableBall(cur, highest);
  if (play == cur) return;
  engine::Log::Warn("Ball screen: CurBall " + std::to_string(cur) + " is not an unlocked ball (balls 1 to " +
                    std::to_string(std::clamp(highest, 1, BallCount)) + " are); playing ball " + std::to_string(play));
  PlayerPrefsManager::SetCurBall(play);
  if (::Ball* ball = engine::Service<::Ball>()) ball->ChangeBall(play);
}

void UI_Ball::RegisterButtons() {
  engine::Ref<UI_Ball> self(this);
  auto toggle = [self](engine::GameObject* button) {
    if (UI_Ball* s = self.Get()) s->OnGolfClicked(button);
  };
  for (const engine::Ref<engine::ui::UISprite>* sprite : {&golfSprite, &golfback}) {
    engine::ui::UISprite* s = sprite->Get();
    engine::Transform* parent = s ? s->transform().Parent() : nullptr;
    if (!parent) continue;
    engine::ui::UIEventListener* listener = engine::ui::UIEventListener::Get(parent->gameObject());
    listener->RegisterButtonMethod(toggle, UIManager::Ball, true);
    listener->isNormalScale = true;
  }
  if (engine::GameObject* catcher = backButton.Get())
    engine::ui::UIEventListener::Get(*catcher)->RegisterButtonMethod(toggle, UIManager::Ball, false);
}

// ---- Opening and closing ----

void UI_Ball::OnGolfClicked(engine::GameObject* button) {
  if (isForceLockState || GameController::gameState != GameState::Normal) return;
  StopAutoBack();
  if (isShowPopup)
    ClosePanel(button);
  else
    ShowPanel(button, PlayerPrefsManager::CurBall());
}

void UI_Ball::ShowPanel(engine::GameObject* button, int ID) {
  if (engine::GameObject* g = gridTrans.Get()) g->SetActive(true);
  isShowPopup = true;
  if (engine::GameObject* catcher = backButton.Get()) catcher->SetActive(true);
  MaxPlayerLevel = std::max(MaxPlayerLevel, std::clamp(PlayerPrefsManager::GetBallMaxID(), 0, BallCount));
  UpdateLockAll(PlayerPrefsManager::CurBall());
  UpdateCount();
  SetScrollViewPos(ID);
  if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->SetPanelHide();
  UIManager* manager = UIManager::Current();
  if (manager) manager->HideLightObj();
  for (auto& slide : otherEntrySlides)
    if (engine::ui::UITweener* t = slide.Get()) t->PlayForward();
  if (UI_RewardCup* cup = ui_RewardCup.Get()) cup->RewardCupShow();
  if (manager) {
    engine::Ref<UI_Ball> self(this);
    manager->PushBackListner([self](engine::GameObject* b) {
      if (UI_Ball* s = self.Get()) s->OnGolfClicked(b);
    });
  }
  // The menu bar comes in; closing takes it out again only when it was out before.
  menuWasLive_ = (UIManager::curUIType & UIManager::Menu) != 0;
  if (UI_Menu* menu = manager ? manager->ui_Menu.Get() : nullptr) menu->SetMenuEnabled();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetBallFeature();
  if (GameController* gc = UIManager::Controller()) gc->HideSwingAnima(0.5f);
  for (auto* t : {popup_anima.Get(), BallPosAnima.Get(), BackPosAnima.Get()})
    if (t) t->PlayForward();
  engine::EventStream::Emit("screen", {{"name", "UI_Ball"}, {"shown", true}});
}

void UI_Ball::ClosePanel(engine::GameObject* button) {
  isShowPopup = false;
  if (engine::GameObject* catcher = backButton.Get()) catcher->SetActive(false);
  if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) upgrade->SetPanelShow();
  UIManager* manager = UIManager::Current();
  if (manager) manager->ShowLightObj();
  for (auto& slide : otherEntrySlides)
    if (engine::ui::UITweener* t = slide.Get()) t->PlayReverse();
  if (button && manager) manager->RemoveTopBackListner();
  if (!menuWasLive_)
    if (UI_Menu* menu = manager ? manager->ui_Menu.Get() : nullptr) menu->SetMenuDisabled();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetBallNormal();
  GameController* gc = UIManager::Controller();
  if (gc) gc->ShowSwingAnima();
  for (auto* t : {BallPosAnima.Get(), BackPosAnima.Get()})
    if (t) t->PlayReverse();
  if (engine::ui::TweenPosition* t = popup_anima.Get())
    t->PlayReverse();
  else
    OnUnlockPanelShowDone();  // nothing slides: closed at once
  if (gc) {
    gc->ShowGuildUpgrad();
    gc->ReShowOffline();
  }
}

void UI_Ball::CloseBySelf() {
  // With the screen's own object as the button, so the back handler it pushed goes too.
  if (isShowPopup) OnGolfClicked(&gameObject());
}

void UI_Ball::BallBtnHide() {
  if (engine::ui::TweenPosition* t = BallPosAnima.Get()) {
    t->ResetToBeginning();
    t->PlayForward();
  }
}

void UI_Ball::BallBtnShow() {
  if (engine::ui::TweenPosition* t = BallPosAnima.Get()) t->PlayReverse();
}

bool UI_Ball::IsSliding() const {
  const engine::ui::TweenPosition* t = popup_anima.Get();
  return t && t->IsPlaying();
}

void UI_Ball::OnUnlockPanelShowDone() {
  const engine::ui::TweenPosition* t = popup_anima.Get();
  if (!isShowPopup && (!t || t->Direction() < 0)) {
    // Closed: the cup's backdrop and the grid go.
    if (UI_RewardCup* cup = ui_RewardCup.Get()) cup->RewardCupHide();
    if (engine::GameObject* g = gridTrans.Get()) g->SetActive(false);
    engine::EventStream::Emit("screen", {{"name", "UI_Ball"}, {"shown", false}});
    return;
  }
  if (!isForceLockState || celebrated_) return;
  // The panel is in place: the new ball shows its colours, is stored and selected, and the cup
  // starts its level roll.
  celebrated_ = true;
  ShowUnlockAlphaTween(unlockID);
  PlayerPrefsManager::SetHasBall(unlockID, true);
  RefreshReminders(unlockID);
  UpdateCount();
  ClickNewBallForID(unlockID);
  if (unlockID <= BallCount && unlockID >= 1)
    if (engine::ui::UISprite* button = backSprites[static_cast<size_t>(unlockID - 1)].Get())
      if (Effects* fx = engine::Service<Effects>())
        fx->ShowFireworks(UIManager::ChangeUIPosToViewPos(button->transform()), true);
  if (UI_RewardCup* cup = ui_RewardCup.Get())
    cup->OnPosTweenFinished();
  else
    SetForeUnLockState();  // no cup to roll: the show is over
}

// ---- Unlocks ----

void UI_Ball::UnlockBalls(int ID) {
  if (ID < 1) return;
  if (isForceLockState && !celebrated_) {
    // A celebration that has not reached its panel yet: that ball is stored now, this one is shown.
    PlayerPrefsManager::SetHasBall(unlockID, true);
    RefreshReminders(unlockID);
  }
  unlockID = ID;
  isForceLockState = true;
  celebrated_ = false;
  closeAfterShow_ = false;
  StopAutoBack();
  if (isShowPopup)
    SetScrollViewPos(ID);
  else
    ShowPanel(nullptr, ID);
  MaxPlayerLevel = std::max(MaxPlayerLevel, std::min(ID, BallCount));
  SetButtonState(ID, true);
  if (UI_RewardCup* cup = ui_RewardCup.Get()) cup->LevelUp(ID);
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = false;
  // A panel that is not sliding (open already, or without a slide) is in place.
  if (!IsSliding()) OnUnlockPanelShowDone();
}

void UI_Ball::UnlockBallsWithOutEffect(int ID) {
  if (ID < 1) return;
  MaxPlayerLevel = std::max(MaxPlayerLevel, std::min(ID, BallCount));
  PlayerPrefsManager::SetHasBall(ID, true);
  SetButtonState(ID, true);
  RefreshReminders(ID);
  UpdateCount();
}

void UI_Ball::RefreshReminders(int ID) {
  if (GameController* gc = UIManager::Controller())
    if (MissionManager* missions = gc->CurMissionManager.Get())
      missions->UpdateMissionReminder(GameDefine::LEVEL_UP_TIMES);
  OnBallUnlocked.Invoke(ID);
}

void UI_Ball::SetForeUnLockState() {
  isForceLockState = false;
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = true;
  if (closeAfterShow_) {
    // A ball beyond the collection, after the last one was seen: nothing new to look at.
    closeAfterShow_ = false;
    CloseBySelf();
    return;
  }
  isForceBackFlag = true;
  BackTime = 0.0f;
}

void UI_Ball::StopAutoBack() {
  isForceBackFlag = false;
  BackTime = 0.0f;
}

void UI_Ball::UpdateAutoBack() {
  if (!isForceBackFlag) return;
  BackTime += engine::Time::DeltaTime();
  if (BackTime < AUTO_BACK_TIME) return;
  StopAutoBack();
  CloseBySelf();
}
