#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Object.h"
#include "game/shared/Timer.h"

namespace engine::ui {
class UILabel;
}

// A label that rolls its number from the shown value to a new one, growing a little while it
// rolls, and writes large numbers in thousands with "k". Its owner calls LabelCounterUpdate every
// frame.
class Label_Counter {
 public:
  static constexpr float BIGGER_NORMALIZED_TIME = 0.2f;
  static constexpr float STAY_NORMALIZED_TIME = 0.8f;
  static constexpr float SMALLER_NORMALIZED_TIME = 1.0f;
  static constexpr int64_t MIN_NUM_CHANGE_K = 1000000;

  explicit Label_Counter(engine::ui::UILabel* label);
  // Its timers call back into it: it stays where it was made.
  Label_Counter(const Label_Counter&) = delete;
  Label_Counter& operator=(const Label_Counter&) = delete;

  // Shows a value at once.
  void SetValueDirectly(int64_t targetValue);
  // Rolls from the value shown now to `target` over `time` seconds.
  void SetLabelChangeEffect(int64_t target, float time);
  // After `delaytime` seconds, rolls to the player's gold at that moment over 1 second.
  void StartDelayUpdate(float delaytime);
  // Advances the roll and the delay by the frame's time.
  void LabelCounterUpdate();
  void LabelCounterUpdate(float deltaTime);
  // Text pattern with one "{0}" for the number.
  void SetStringFormat(std::string pattern);
  void SetBiggerRatio(float ratio) { bigger_ratio = ratio; }

  // Digits below a million; from a million up, thousands followed by "k".
  static std::string ChangeNumToString(int64_t num);

  int64_t Value() const { return goldValueToInt; }
  bool IsChangingValue() const { return isChangingValue; }
  bool IsDelayChanging() const { return isDelayChanging; }

 private:
  void Step(float elapsed);
  void Show(int64_t value);

  float CHANGE_TIME = 1.0f;
  float bigger_ratio = 0.1f;
  engine::Ref<engine::ui::UILabel> label;
  Timer timer;
  Timer DelayTimer;
  std::string format;
  bool isFormat = false;
  int64_t curCount = 0;
  int64_t targetCount = 0;
  int64_t goldValueToInt = 0;
  bool isChangingValue = false;
  bool isDelayChanging = false;
};
