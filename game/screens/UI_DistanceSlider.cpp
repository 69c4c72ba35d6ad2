/*
 * Shows a kick's distance and the record as fractions of one shared maximum, sliderMaxValue.
 * ResetUI refreshes that maximum first, because both bars divide by it, then sets the record,
 * empties the current bar and slides the panel out. UpdateDistanceSlider moves the current bar and
 * then dims the record marker from the two bar values, so it needs the bar set first.
 */
#include "game/screens/UI_DistanceSlider.h"

#include <algorithm>
#include <string>

#include "engine/core/EventStream.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "game/flow/GameController.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"

int UI_DistanceSlider::uiType() const {
  return UIManager::None;
}

void UI_DistanceSlider::Init() {
  provision_.Provide(this);
}

void UI_DistanceSlider::SetUnlockLabel() {
  GameController* gc = UIManager::Controller();
  // Without a controller the last maximum is kept.
  sliderMaxValue = gc ? gc->UpdateUnlockDistance() : sliderMaxValue;
  if (sliderMaxValue <= 0) sliderMaxValue = 1;  // a bar against nothing stays empty, never divides by 0
  if (engine::ui::UILabel* l = unlockLabel.Get()) l->SetText(std::to_string(sliderMaxValue) + "m");
}

void UI_DistanceSlider::SetRecordSlider() {
  const int r = PlayerPrefsManager::MaxDistance();
  if (engine::ui::UIWidget* marker = recordThumbParent.Get()) {
    marker->gameObject().SetActive(r != 0);
    // The last kick may have left the marker dimmed.
    marker->SetAlpha(1.0f);
  }
  if (engine::ui::UIProgressBar* bar = recordSlider.Get())
    bar->SetValue(static_cast<float>(r) / static_cast<float>(sliderMaxValue));
  if (engine::ui::UILabel* l = recordLabel.Get()) l->SetText(std::to_string(r) + "m");
}

void UI_DistanceSlider::SetCurSlider(float distance) {
  engine::ui::UIProgressBar* bar = curDistanceSlider.Get();
  if (bar) bar->SetValue(distance / static_cast<float>(sliderMaxValue));
  // The label gives way once the bar is more than 98% full; without a bar it stays on.
  if (engine::GameObject* label = DistanceLabel.Get()) label->SetActive(!(bar && bar->Value() > 0.98f));
  // The text is rewritten on every second call, while the bar moves on each one. The clamp keeps
  // the value within what the integer cast can hold, and the cast drops the fraction: 12.9 shows
  // as 12m.
  if (updateSliderFrame == 1) {
    if (engine::ui::UILabel* l = curDisLabel.Get())
      l->SetText(std::to_string(static_cast<long long>(std::clamp(distance, -1e9f, 1e9f))) + "m");
    updateSliderFrame = 0;
  } else {
    ++updateSliderFrame;
  }
}

float UI_DistanceSlider::RecordAlpha(float current, float record) {
  // The bounds are bar fractions and lopsided: with the record at 0.5, a current value of 0.45 or
  // 0.6 dims the marker, while 0.44 or 0.62 leaves it at full alpha.
  const float d = current - record;
  return (d > OFFSET_ALPHA_UP && d < OFFSET_ALPHA_DOWN) ? ALPHA_VALUE : 1.0f;
}

void UI_DistanceSlider::SetRecorderAlpha() {
  engine::ui::UIWidget* marker = recordThumbParent.Get();
  engine::ui::UIProgressBar* cur = curDistanceSlider.Get();
  engine::ui::UIProgressBar* rec = recordSlider.Get();
  if (!marker || !cur || !rec) return;
  marker->SetAlpha(RecordAlpha(cur->Value(), rec->Value()));
}

void UI_DistanceSlider::UpdateDistanceSlider(float distance) {
  SetCurSlider(distance);
  SetRecorderAlpha();
}

void UI_DistanceSlider::ResetUI() {
  SetUnlockLabel();
  SetRecordSlider();
  SetCurSlider(0.0f);
  SliderHide();
}

void UI_DistanceSlider::SliderShow() {
  if (engine::ui::TweenPosition* t = posTween.Get()) t->PlayReverse();
  if (engine::ui::UITweener* t = BallPosAnima.Get()) t->PlayForwardFromStart();
  for (auto& ref : entryButtonTweens)
    if (engine::ui::UITweener* t = ref.Get()) t->PlayForward();
  Announce(true);
}

void UI_DistanceSlider::SliderHide() {
  if (engine::ui::TweenPosition* t = posTween.Get()) t->PlayForwardFromStart();
  if (engine::ui::UITweener* t = BallPosAnima.Get()) t->PlayReverse();
  for (auto& ref : entryButtonTweens)
    if (engine::ui::UITweener* t = ref.Get()) t->PlayReverse();
  Announce(false);
}

void UI_DistanceSlider::Announce(bool shown) {
  // Only a change is reported, so hiding a panel that is already hidden emits no event.
  if (shown == shown_) return;
  shown_ = shown;
  engine::EventStream::Emit("screen", {{"name", "UI_DistanceSlider"}, {"shown", shown}});
}
