/*
 * Drives the overlays of a kick through chains of tween callbacks that Init connects. ShowResult
 * stores the flag position and the distance, then starts the flag and the record line together;
 * the flag's end brings in the distance label from those stored values, and the line's end asks
 * the controller for the result dialog. The reset fade uses one tween in both directions: its dark
 * end runs the stored callback and turns it round, and its clear end reports the reset as done.
 * HideLine puts the result parts away again.
 */
#include "game/screens/UI_Misc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Ball.h"
#include "game/shared/UIController.h"
#include "game/shared/UICurve.h"

namespace {
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
  // An empty reference gives null, which SetActive above accepts, so HideLine works in a scene
  // that lacks some of the parts.
  T* c = ref.Get();
  return c ? &c->gameObject() : nullptr;
}

// Hides the judgement once it has stood for its time in real seconds (slow motion does not
// stretch it).
engine::Coroutine HideAfterRealTime(engine::Ref<engine::ui::UISprite> sprite, float seconds) {
  const double start = engine::Time::UnscaledTime();
  while (engine::Time::UnscaledTime() - start < seconds) co_await engine::WaitForNextFrame();
  // The reference is resolved after the wait, because the sprite may have been destroyed while the
  // coroutine was suspended.
  if (engine::ui::UISprite* s = sprite.Get()) s->gameObject().SetActive(false);
}
}  // namespace

int UI_Misc::uiType() const {
  return UIManager::None;
}

void UI_Misc::Init() {
  using namespace engine::ui;
  if (UISprite* sprite = evaluateSprite.Get()) {
    engine::GameObject& go = sprite->gameObject();
    // The three tweens are kept under their common base type, so ShowEvaluate can restart them in
    // one loop and pass over an empty entry.
    evaluateTweens[0].Reset(go.GetComponent<TweenPosition>());
    evaluateTweens[1].Reset(go.GetComponent<TweenRotation>());
    TweenScale* scale = go.GetComponent<TweenScale>();
    evaluateTweens[2].Reset(scale);
    if (scale)
      if (UICurve* curves = UICurve::GetCurve()) scale->animationCurve = curves->uppperMenu;
    if (TweenPosition* pos = go.GetComponent<TweenPosition>()) {
      engine::Ref<UI_Misc> self(this);
      pos->onFinished.Add([self] {
        UI_Misc* misc = self.Get();
        if (!misc) return;
        // A wait left from an earlier judgement is stopped first, otherwise it could hide this one
        // before its own two seconds are over.
        if (misc->evaluateRoutine_ >= 0) misc->StopCoroutine(misc->evaluateRoutine_);
        misc->evaluateRoutine_ = misc->StartCoroutine(HideAfterRealTime(misc->evaluateSprite, EVALUATION_STAY_TIME));
      });
    }
  }
  for (int i = 0; i < 3; ++i) {
    // Slots are found by name, Gold_Add_0 to Gold_Add_2. A missing one leaves its references
    // empty, and ShowEatGold then skips those parts.
    engine::Transform* slotTransform = transform().Find("Gold_Add_" + std::to_string(i));
    if (!slotTransform) continue;
    engine::GameObject* slot = &slotTransform->gameObject();
    clickTweenPos[i].Reset(slot->GetComponent<TweenPosition>());
    clickTweenAlpha[i].Reset(slot->GetComponent<TweenAlpha>());
    if (engine::Transform* label = slot->transform().Find("Gold_label"))
      clickGoldLabels[i].Reset(label->gameObject().GetComponent<UILabel>());
  }
  engine::Ref<UI_Misc> self(this);
  if (TweenAlpha* line = recordLineTween.Get()) {
    // The record line's end opens the result dialog, once per line.
    line->onFinished.Add([self] {
      UI_Misc* misc = self.Get();
      if (!misc) return;
      TweenAlpha* t = misc->recordLineTween.Get();
      // The direction is tested because a tween can also finish a reverse run, which must not open
      // the dialog.
      if (t && t->Direction() > 0)
        if (GameController* gc = UIManager::Controller()) gc->ShowResultPanel();
    });
  }
  if (TweenPosition* flag = FlagAnima.Get()) {
    flag->onFinished.Add([self] {
      if (UI_Misc* misc = self.Get()) misc->OnRecordTweenFinish();
    });
  }
  if (TweenAlpha* board = boardTween.Get()) {
    board->onFinished.Add([self] {
      if (UI_Misc* misc = self.Get()) misc->OnBoardTweenFinished();
    });
  }
  provision_.Provide(this);
}

// ---- Judgement ----

void UI_Misc::ShowEvaluate(EularEvaluation evaluation) {
  if (evaluation == EularEvaluation::Normal) return;
  engine::ui::UISprite* sprite = evaluateSprite.Get();
  if (!sprite) return;
  sprite->gameObject().SetActive(true);
  sprite->SetSpriteName(evaluation == EularEvaluation::Perfect ? "perfect" : "great");
  sprite->MakePixelPerfect();
  for (auto& tween : evaluateTweens)
    if (engine::ui::UITweener* t = tween.Get()) t->PlayForwardFromStart();
}

// ---- Gold pick-ups ----

void UI_Misc::ShowEatGold(int Gold, engine::Vec3 position) {
  if (GoldIndex.empty()) return;
  // The queue hands out the slots in turn: {0, 1, 2} becomes {1, 2, 0} after one pick-up. A fourth
  // pick-up takes slot 0 again and restarts its tweens, even if the first amount is still flying.
  const int slot = GoldIndex.front();
  GoldIndex.pop_front();
  if (engine::ui::TweenAlpha* alpha = clickTweenAlpha[slot].Get()) {
    alpha->gameObject().SetActive(true);
    alpha->PlayForwardFromStart();
  }
  if (engine::ui::UILabel* label = clickGoldLabels[slot].Get()) label->SetText(std::to_string(Gold));
  if (engine::ui::TweenPosition* pos = clickTweenPos[slot].Get()) {
    pos->gameObject().SetActive(true);
    pos->from = position + engine::Vec3(0.0f, 5.0f, 0.0f);
    // The target is measured from the centre of the plane: with a ScreenWidth of 720 the amount
    // flies to x = 720 / 2 - 90 = 270.
    pos->to = engine::Vec3(UIController::ScreenWidth / 2.0f - 90.0f, 370.0f, 0.0f);
    pos->PlayForwardFromStart();
  }
  GoldIndex.push_back(slot);
}

// ---- The end of a kick ----

engine::Vec3 UI_Misc::KeepFlagOnScreen(engine::Vec3 p) {
  const float halfW = static_cast<float>(UIManager::width) / 2.0f;
  const float halfH = static_cast<float>(UIManager::height) / 2.0f;
  // Without a screen size there is no range to clamp to, so the point is returned as it came.
  if (halfW <= 0.0f || halfH <= 0.0f) return p;
  // A landing point far down the road maps near the horizon, under the distance bars, or off the
  // screen's sides: the flag stands at the nearest place where it and its figure can be read.
  p.x = std::clamp(p.x, -halfW + FLAG_SIDE_MARGIN, std::max(-halfW + FLAG_SIDE_MARGIN, halfW - FLAG_RIGHT_SPACE));
  // On a 720 by 1280 plane x stays within -340 to 180 and y within -620 to 340, so (300, 500)
  // becomes (180, 340). The inner std::max keeps the upper bound from falling below the lower one
  // on a very small screen, which std::clamp does not allow.
  p.y = std::clamp(p.y, -halfH + FLAG_SIDE_MARGIN, std::max(-halfH + FLAG_SIDE_MARGIN, halfH - FLAG_TOP_SPACE));
  return p;
}

void UI_Misc::ShowResult(engine::Vec3 pos, bool IsBest) {
  const UIManager* manager = UIManager::Current();
  flagPos = KeepFlagOnScreen(manager ? manager->ChangeScreenPosToUIPos(pos) : engine::Vec3(0.0f));
  // The cast drops the fraction, so a stop at z = 87.9 counts as 87 on the flag and on the large
  // label.
  distance = static_cast<int>(pos.z);
  const std::string text = std::to_string(distance) + "m";
  if (engine::ui::UILabel* l = normalLabel.Get()) l->SetText(text);
  if (engine::ui::UILabel* l = bestLabel.Get()) l->SetText(text);
  SetActive(FlagBestObj.Get(), IsBest);
  SetActive(FlagNormalObj.Get(), !IsBest);
  if (engine::ui::TweenAlpha* line = recordLineTween.Get()) line->duration = RECORD_LINE_TIME;
  if (engine::ui::TweenPosition* flag = FlagAnima.Get()) {
    // The flag drops straight down by FLAG_Y_OFFSET onto its place. Both ends are set before the
    // reset, so the tween begins from the new start point and not from that of the last kick.
    flag->from = {flagPos.x + FLAG_X_OFFSET, flagPos.y + FLAG_Y_OFFSET, 0.0f};
    flag->to = {flagPos.x + FLAG_X_OFFSET, flagPos.y, 0.0f};
    flag->ResetToBeginning();
    if (engine::ui::UITweener* t = NormalPosAnima.Get()) t->ResetToBeginning();
    if (engine::ui::UITweener* t = BestPosAnima.Get()) t->ResetToBeginning();
    flag->gameObject().SetActive(true);
    flag->PlayForward();
  }
  // Needs flagPos and the line's duration, both set above.
  ShowLine();
  if (IsBest) {
    if (engine::ui::UITweener* t = BestPosAnima.Get()) t->PlayForward();
    if (GameSound* sound = engine::Service<GameSound>()) sound->PlayBestRecord();
  } else if (engine::ui::UITweener* t = NormalPosAnima.Get()) {
    t->PlayForward();
  }
}

void UI_Misc::ShowLine() {
  engine::ui::TweenAlpha* line = recordLineTween.Get();
  if (!line) return;
  line->transform().SetLocalPosition({0.0f, flagPos.y, flagPos.z});
  line->gameObject().SetActive(true);
  line->PlayForwardFromStart();
}

void UI_Misc::OnRecordTweenFinish() {
  engine::ui::UILabel* label = distanceLabel.Get();
  if (!label) return;
  // The text goes in before PrintedSize is read below, so the edge limit fits the new figure and
  // not the previous one.
  label->SetText(std::to_string(distance) + "M");
  label->gameObject().SetActive(true);
  if (engine::ui::TweenPosition* t = distanceTween.Get()) {
    const float w = static_cast<float>(UIManager::width);
    t->from = {w / 2.0f, flagPos.y + LABEL_Y_OFFSET, 0.0f};
    t->to = {flagPos.x + LABEL_X_OFFSET, flagPos.y + LABEL_Y_OFFSET + 6.0f, 0.0f};
    // A flag near the right edge would push the figure off the screen: it stops at the edge.
    const float rightmost = w / 2.0f - label->PrintedSize().x - EDGE_MARGIN;
    // With a width of 720 and a printed width of 200 the limit is 360 - 200 - 12 = 148. A flag at
    // x = 180 asks for 240, and the label stops at 148.
    if (w > 0.0f && t->to.x > rightmost) t->to.x = rightmost;
    t->PlayForwardFromStart();
  }
}

void UI_Misc::HideLine() {
  SetActive(ObjectOf(distanceLabel), false);
  SetActive(ObjectOf(recordLineTween), false);
  SetActive(ObjectOf(FlagAnima), false);
}

// ---- The reset fade ----

void UI_Misc::SetAlphaBoardTween(std::function<void()> OnDarkest) {
  engine::ui::TweenAlpha* board = boardTween.Get();
  if (!board) {
    // No board in this scene: reset at once, unseen or not.
    if (OnDarkest) OnDarkest();
    if (GameController* gc = UIManager::Controller()) gc->OnResetDone();
    return;
  }
  board->gameObject().SetActive(true);
  if (engine::ui::UICollider* c = boardCollider.Get()) c->SetEnabled(true);
  // Stored until OnBoardTweenFinished sees the forward run end.
  onTweenDarkest = std::move(OnDarkest);
  board->PlayForward();
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = false;
}

void UI_Misc::OnBoardTweenFinished() {
  engine::ui::TweenAlpha* board = boardTween.Get();
  if (!board) return;
  if (board->Direction() > 0) {
    // Taken out of the member before the call, so it runs once and a callback that stores a new
    // one does not have it overwritten here.
    std::function<void()> darkest = std::move(onTweenDarkest);
    onTweenDarkest = nullptr;
    if (darkest) darkest();
    board->PlayReverseFromEnd();
    return;
  }
  // Comes before the back key is decided below, so a lock that this call brings about is still
  // respected.
  if (GameController* gc = UIManager::Controller()) gc->OnResetDone();
  board->gameObject().SetActive(false);
  if (engine::ui::UICollider* c = boardCollider.Get()) c->SetEnabled(false);
  // A ball celebration the reset started keeps the back key off until it is over.
  if (UIManager* manager = UIManager::Current()) {
    const UI_Ball* balls = manager->ui_Ball.Get();
    if (!balls || !balls->isForceLockState) manager->isBackListnerEnabled = true;
  }
}
