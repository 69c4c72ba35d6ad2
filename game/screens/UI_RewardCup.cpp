/*
 * Plays the cup's level-up show as a chain in which each part starts the next. LevelUp only stores
 * the target; OnPosTweenFinished then starts the move to the middle, whose end enters CountMove.
 * CountMove and Step call each other until the target level is reached, after which the second
 * sequence rolls the bonuses, returns the cup and fades the backdrop out. Where the cup, a label
 * or the backdrop is absent, the chain takes a shortcut so that it still reaches OnUnLockFinished.
 */
#include "game/screens/UI_RewardCup.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweens.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Ball.h"

namespace {

// Gives null when the parent, the path or the label component is absent, so Init can look things
// up without testing each step.
engine::ui::UILabel* LabelAt(engine::GameObject* parent, const char* path) {
  engine::Transform* t = parent ? parent->transform().Find(path) : nullptr;
  return t ? t->gameObject().GetComponent<engine::ui::UILabel>() : nullptr;
}

void SetBackKey(bool enabled) {
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = enabled;
}

}  // namespace

int UI_RewardCup::uiType() const {
  return UIManager::Ball;
}

int UI_RewardCup::SpeedPercent(int level) {
  // Rounds before the cast, which alone would cut the fraction off: 0.375 gives 37.5 and shows as
  // 38, while 0.125 gives 12.5 and shows as 12.
  return static_cast<int>(std::nearbyint(100.0f * DataCalManager::Instance().GetPowerShow(level)));
}

int UI_RewardCup::CurrencyPercent(int level) {
  return static_cast<int>(std::nearbyint(100.0f * DataCalManager::Instance().GetReward(level)));
}

// ---- Life ----

void UI_RewardCup::Init() {
  engine::GameObject* cup = rewardCup.Get();
  label_0.Reset(LabelAt(cup, "Number_Panel/0_Label"));
  label_1.Reset(LabelAt(cup, "Number_Panel/1_Label"));
  engine::GameObject* anchors = anchorParent.Get();
  currencyCounter = std::make_unique<Label_Counter>(LabelAt(anchors, "Currency_Back/Value_Label"));
  speedCounter = std::make_unique<Label_Counter>(LabelAt(anchors, "Speed_Back/Value_Label"));
  for (Label_Counter* counter : {currencyCounter.get(), speedCounter.get()}) {
    // The counter is given only the growth beyond normal size, so a ratio of 1.2 is passed as 0.2.
    counter->SetBiggerRatio(NUMBER_SCALE_RATIO - 1.0f);
    counter->SetStringFormat(format);
  }
  if (cup) rightDonwPos = cup->transform().LocalPosition();
  // Turns a height measured from the bottom into one measured from the centre: on an 800-high
  // plane, 580 - 400 = 180. It has to be set before BuildLevelUpSequence, which hands the value to
  // its move tween.
  middlePos = engine::Vec3(0.0f, MIDDLE_FROM_BOTTOM - UIManager::NORMAL_HEIGHT / 2.0f, 0.0f);
  if (engine::ui::TweenAlpha* backdrop = backTweenAlpha.Get()) {
    engine::Ref<UI_RewardCup> self(this);
    backdrop->onFinished.Add([self] {
      UI_RewardCup* c = self.Get();
      engine::ui::TweenAlpha* t = c ? c->backTweenAlpha.Get() : nullptr;
      // The backdrop finishes at the end of its fade-in as well; only the reverse end closes the
      // show.
      if (t && t->Direction() < 0) c->OnUnLockFinished();
    });
  }
  BuildLevelUpSequence();
}

void UI_RewardCup::Start() {
  BuildPropertyUpdateSequence();
  ResetUI();
}

void UI_RewardCup::Update() {
  // The counters are plain objects owned by this screen, so their rolls advance only through these
  // calls.
  if (speedCounter) speedCounter->LabelCounterUpdate();
  if (currencyCounter) currencyCounter->LabelCounterUpdate();
}

void UI_RewardCup::OnDestroy() {
  // Neither sequence ends itself after playing, since auto-kill is off, so both are stopped here.
  levelUpSequence.Kill();
  propertyUpdateSequence.Kill();
}

void UI_RewardCup::BuildLevelUpSequence() {
  engine::GameObject* cup = rewardCup.Get();
  if (!cup) return;
  engine::Ref<UI_RewardCup> self(this);
  levelUpSequence = engine::Sequence::Create(this);
  // The steps run one after another: wait to 0.2 s, move to 0.4, wait to 0.5, grow to 0.7. Then
  // the rotating effect shows and the level roll begins.
  levelUpSequence.AppendInterval(SHOW_START_WAIT)
      .Append(engine::Tween::Move(cup->transform(), middlePos, UNLOCK_TIME))
      .AppendInterval(SHOW_MIDDLE_WAIT)
      .Append(engine::Tween::Scale(cup->transform(), 1.0f, UNLOCK_TIME))
      .AppendCallback([] {
        if (Effects* fx = engine::Service<Effects>()) fx->RotateFxShow();
      });
  levelUpSequence.OnComplete([self] {
    if (UI_RewardCup* c = self.Get()) c->CountMove();
  });
  // Kept after it completes so that Restart can play it for the next unlock, and paused so that
  // building it does not start it.
  levelUpSequence.SetAutoKill(false).Pause();
}

void UI_RewardCup::BuildPropertyUpdateSequence() {
  engine::GameObject* cup = rewardCup.Get();
  if (!cup) return;
  engine::Ref<UI_RewardCup> self(this);
  propertyUpdateSequence = engine::Sequence::Create(this);
  // The speed roll starts at 0 s and the currency roll at 0.8, before the first one's 1.0 s is
  // over. The cup shrinks from 1.6 to 1.8 s and moves home from 1.9 to 2.1, and only then does the
  // backdrop fade.
  propertyUpdateSequence
      .AppendCallback([self] {
        if (UI_RewardCup* c = self.Get()) c->UpdateStrength();
      })
      .AppendInterval(BONUS_WAIT)
      .AppendCallback([self] {
        if (UI_RewardCup* c = self.Get()) c->UpdateCurrency();
      })
      .AppendInterval(BONUS_WAIT)
      .Append(engine::Tween::Scale(cup->transform(), REST_SCALE, UNLOCK_TIME))
      .AppendInterval(SHOW_MIDDLE_WAIT)
      .Append(engine::Tween::LocalMove(cup->transform(), rightDonwPos, UNLOCK_TIME))
      .AppendCallback([self] {
        UI_RewardCup* c = self.Get();
        if (!c) return;
        if (engine::ui::TweenAlpha* backdrop = c->backTweenAlpha.Get())
          backdrop->PlayReverse();
        else
          c->OnUnLockFinished();
      });
  propertyUpdateSequence.SetAutoKill(false).Pause();
}

void UI_RewardCup::ResetUI() {
  GameController* gc = UIManager::Controller();
  curNum = gc ? gc->CurUnlockMaxBallId() : PlayerPrefsManager::GetBallMaxID();
  if (engine::ui::UILabel* l = label_0.Get()) l->SetText(std::to_string(curNum));
  if (speedCounter) speedCounter->SetValueDirectly(SpeedPercent(curNum));
  if (currencyCounter) currencyCounter->SetValueDirectly(CurrencyPercent(curNum));
}

// ---- At rest ----

void UI_RewardCup::RewardCupShow() {
  if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
  if (engine::GameObject* anchors = anchorParent.Get(); anchors && !anchors->ActiveSelf()) anchors->SetActive(true);
}

void UI_RewardCup::RewardCupHide() {
  if (engine::ui::TweenAlpha* backdrop = backTweenAlpha.Get()) backdrop->gameObject().SetActive(false);
}

// ---- The level-up show ----

void UI_RewardCup::LevelUp(int targetLevel) {
  targetNum = targetLevel;
  SetBackKey(false);
  willShowLevelUpEffect = true;
}

void UI_RewardCup::OnPosTweenFinished() {
  // The ball screen may settle into place with no unlock pending, and then nothing plays.
  if (!willShowLevelUpEffect) return;
  if (engine::ui::TweenAlpha* backdrop = backTweenAlpha.Get()) {
    backdrop->gameObject().SetActive(true);
    backdrop->PlayForwardFromStart();
  }
  if (levelUpSequence)
    levelUpSequence.Restart();
  else
    CountMove();  // no cup to move: straight to the roll
}

void UI_RewardCup::Step(float time, engine::Ease ease) {
  // The two labels take turns: the shown one slides down to -130 while the other, already carrying
  // curNum, comes from +130 to 0. CountMove must therefore raise curNum before it calls this.
  engine::ui::UILabel* shown = (isCurLabel_0 ? label_0 : label_1).Get();
  engine::ui::UILabel* next = (isCurLabel_0 ? label_1 : label_0).Get();
  isCurLabel_0 = !isCurLabel_0;
  if (shown) engine::Tween::LocalMoveY(shown->transform(), -NUMBER_SPACE_Y, NUMBER_MOVE_TIME);
  engine::Ref<UI_RewardCup> self(this);
  // Without a second label there is no tween to wait for, so the roll goes on at once.
  if (!next) {
    CountMove();
    return;
  }
  next->SetText(std::to_string(curNum));
  next->transform().SetLocalPosition(engine::Vec3(0.0f, NUMBER_SPACE_Y, 0.0f));
  engine::Tween::LocalMoveY(next->transform(), NUMBER_MOVE_Y, time).SetEase(ease).OnComplete([self] {
    if (UI_RewardCup* c = self.Get()) c->CountMove();
  });
}

void UI_RewardCup::CountMove() {
  // From 3 to 6, the calls show 4 and 5 in 0.5 s each, then 6 with the 0.8 s bounce, and the
  // fourth call starts the bonuses. A target at or below curNum goes straight to that last branch.
  if (curNum < targetNum - 1) {
    ++curNum;
    Step(NUMBER_MOVE_TIME, engine::Ease::OutQuad);
  } else if (curNum == targetNum - 1) {
    ++curNum;
    CountMoveBottomEnd();
  } else {
    if (Effects* fx = engine::Service<Effects>()) fx->ColorRibbonShow();
    if (propertyUpdateSequence)
      propertyUpdateSequence.Restart();
    else
      OnUnLockFinished();
  }
}

void UI_RewardCup::CountMoveBottomEnd() {
  Step(NUMBER_MOVE_END_TIME, engine::Ease::OutBounce);
}

void UI_RewardCup::UpdateStrength() {
  if (speedCounter) speedCounter->SetLabelChangeEffect(SpeedPercent(curNum), NUMBER_UPDATE_TIME);
}

void UI_RewardCup::UpdateCurrency() {
  if (currencyCounter) currencyCounter->SetLabelChangeEffect(CurrencyPercent(curNum), NUMBER_UPDATE_TIME);
}

void UI_RewardCup::OnUnLockFinished() {
  if (engine::ui::TweenAlpha* backdrop = backTweenAlpha.Get()) backdrop->gameObject().SetActive(false);
  // Cleared so that the next arrival of the ball screen does not play the show again.
  willShowLevelUpEffect = false;
  if (UI_Ball* balls = ui_Ball.Get())
    balls->SetForeUnLockState();
  else
    SetBackKey(true);
}
