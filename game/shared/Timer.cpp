/*
 * Advances a run by the frame time in either direction; each update of a running timer reports the
 * time, and the one that reaches the end also raises OnTimeUp.
 */
#include "game/shared/Timer.h"

void Timer::SetTimerStart(float length, bool increase) {
  isTimeIncrease = increase;
  timeLength = length;
  curTime = increase ? 0.0f : length;
  isTimerStart = true;
}

// A count-up turned round at 0.3 counts down from 0.3, so the way back takes as long as the way
// there.
void Timer::SetTimerStartWithCountinueTime(float length, bool increase) {
  timeLength = length;
  isTimeIncrease = increase;
  isTimerStart = true;
}

void Timer::TimerUpdate(float deltaTime) {
  if (!isTimerStart) return;
  if (isTimeIncrease) {
    curTime += deltaTime;
    if (curTime < timeLength) {
      if (!OnTimeChange.Empty()) OnTimeChange.Invoke(curTime);
      return;
    }
    // Stopped first, so OnTimeUp may start the timer again.
    isTimerStart = false;
    // Reports the length, not the overshoot: 0.9 plus 0.2 in a run of 1 gives 1.
    if (!OnTimeChange.Empty()) OnTimeChange.Invoke(timeLength);
    if (!OnTimeUp.Empty()) OnTimeUp.Invoke();
  } else {
    curTime -= deltaTime;
    if (curTime > 0.0f) {
      if (!OnTimeChange.Empty()) OnTimeChange.Invoke(curTime);
      return;
    }
    if (!OnTimeChange.Empty()) OnTimeChange.Invoke(0.0f);
    if (!OnTimeUp.Empty()) OnTimeUp.Invoke();
    // Stopped after both callbacks: a restart from OnTimeUp does not survive.
    isTimerStart = false;
  }
}
