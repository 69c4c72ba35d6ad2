/*
 * Counts a label's number towards a target, driven by two timers that LabelCounterUpdate advances.
 * The roll timer passes its elapsed time to Step, which works out the number and the label's
 * scale; the delay timer starts such a roll towards the player's gold. goldValueToInt holds the
 * number on show and is where the next roll starts.
 */
#include "game/screens/Label_Counter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/progression/PlayerPrefsManager.h"

Label_Counter::Label_Counter(engine::ui::UILabel* target) : label(target) {
  timer.OnTimeChange.Add([this](float elapsed) { Step(elapsed); });
  timer.OnTimeUp.Add([this] {
    // A last step with the full time makes the fraction exactly 1, so the roll ends on the target
    // whatever the last frame's length.
    Step(CHANGE_TIME);
    isChangingValue = false;
    if (engine::ui::UILabel* l = label.Get()) l->transform().SetLocalScale(engine::Vec3(1.0f));
  });
  DelayTimer.OnTimeUp.Add([this] {
    isDelayChanging = false;
    SetLabelChangeEffect(PlayerPrefsManager::Gold(), 1.0f);
  });
}

// The division drops the remainder: 999999 stays in digits, while 1999999 becomes "1999k".
std::string Label_Counter::ChangeNumToString(int64_t num) {
  if (num < MIN_NUM_CHANGE_K) return std::to_string(num);
  return std::to_string(num / 1000) + "k";
}

void Label_Counter::SetStringFormat(std::string pattern) {
  format = std::move(pattern);
  isFormat = true;
}

void Label_Counter::Show(int64_t value) {
  engine::ui::UILabel* l = label.Get();
  if (!l) return;
  const std::string digits = ChangeNumToString(value);
  l->SetText(isFormat ? engine::ui::Format(format, {digits}) : digits);
}

void Label_Counter::SetValueDirectly(int64_t targetValue) {
  curCount = goldValueToInt = targetValue;
  Show(targetValue);
}

void Label_Counter::SetLabelChangeEffect(int64_t target, float time) {
  CHANGE_TIME = time;
  // Starting from the number on show avoids a jump: a roll from 100 to 200 interrupted at 150
  // continues from 150 to its new target.
  curCount = goldValueToInt;
  targetCount = target;
  isChangingValue = true;
  if (time <= 0.0f) {
    // Nothing to roll over: land on the value at once.
    Step(0.0f);
    isChangingValue = false;
    return;
  }
  timer.SetTimerStart(time, true);
}

void Label_Counter::Step(float elapsed) {
  // A duration of 0 counts as finished, which is how SetLabelChangeEffect lands at once without
  // dividing by zero.
  const float t = CHANGE_TIME > 0.0f ? std::clamp(elapsed / CHANGE_TIME, 0.0f, 1.0f) : 1.0f;
  // In doubles, which hold the difference of any two balances; the last step lands on the target
  // itself, which a double may not hold exactly.
  const double lerp =
      static_cast<double>(curCount) + (static_cast<double>(targetCount) - static_cast<double>(curCount)) * t;
  constexpr double kBeyond = 9223372036854775808.0;  // 2^63, the first double past the largest int64
  // The limits are tested before the cast because converting a double outside the int64 range is
  // undefined. The lower test is strict, since -2^63 itself fits.
  if (t >= 1.0f)
    goldValueToInt = targetCount;
  else if (lerp >= kBeyond)
    goldValueToInt = INT64_MAX;
  else if (lerp < -kBeyond)
    goldValueToInt = INT64_MIN;
  else
    goldValueToInt = static_cast<int64_t>(std::trunc(lerp));
  Show(goldValueToInt);
  float scale = 1.0f;
  // Grows, holds, then shrinks back. With a ratio of 0.1 the scale is 1.05 at t = 0.1, 1.1 from
  // 0.2 to 0.8, 1.05 again at 0.9 and 1 at the end.
  if (t < BIGGER_NORMALIZED_TIME)
    scale = 1.0f + (t / BIGGER_NORMALIZED_TIME) * bigger_ratio;
  else if (t < STAY_NORMALIZED_TIME)
    scale = 1.0f + bigger_ratio;
  else
    scale = 1.0f + ((SMALLER_NORMALIZED_TIME - t) / (SMALLER_NORMALIZED_TIME - STAY_NORMALIZED_TIME)) * bigger_ratio;
  if (engine::ui::UILabel* l = label.Get()) l->transform().SetLocalScale(engine::Vec3(scale));
}

void Label_Counter::StartDelayUpdate(float delaytime) {
  isDelayChanging = true;
  DelayTimer.SetTimerStart(delaytime, true);
}

void Label_Counter::LabelCounterUpdate() {
  LabelCounterUpdate(engine::Time::DeltaTime());
}

void Label_Counter::LabelCounterUpdate(float deltaTime) {
  // The roll timer goes first, so a roll started by the delay timer in this call gets its first
  // time from the next call.
  timer.TimerUpdate(deltaTime);
  DelayTimer.TimerUpdate(deltaTime);
}
