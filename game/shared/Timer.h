#pragma once
#include "game/shared/GameDefine.h"

// A count-up or count-down timer that its owner advances every frame.
class Timer {
 public:
  // Starts a run of `timeLength` seconds from 0 (count-up) or from `timeLength` (count-down).
  void SetTimerStart(float timeLength, bool isTimeIncrease);
  // Starts (or reverses) a run keeping the current time: a transition can turn back midway.
  void SetTimerStartWithCountinueTime(float timeLength, bool isTimeIncrease);
  // Stops; the current time is kept.
  void stopTimer() { isTimerStart = false; }
  // Advances a running timer by deltaTime and raises its callbacks.
  void TimerUpdate(float deltaTime);

  bool IsTimeIncrease() const { return isTimeIncrease; }
  bool IsTimerStart() const { return isTimerStart; }
  float CurTime() const { return curTime; }
  float TimeLength() const { return timeLength; }
  // Count-up: what is left to the length; count-down: the current time.
  float RemainTime() const { return isTimeIncrease ? timeLength - curTime : curTime; }

  Void_Float_Delegate OnTimeChange;
  Void_None_Delegate OnTimeUp;

 private:
  float timeLength = 0.0f;
  float curTime = 0.0f;
  bool isTimeIncrease = true;
  bool isTimerStart = false;
};
