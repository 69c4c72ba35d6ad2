/*
 * Drives the length of a set of trails from one timer. StartChangeTrail fixes the direction and
 * starting length, Update advances the timer, and its callback TimerChanged writes the new length
 * to the trails.
 */
#include "game/ball/TrailControl.h"

#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"

void TrailControl::StartChangeTrail(bool isIncrease) {
  const int state = isIncrease ? 1 : -1;
  // Repeated requests for the same direction must not restart the change.
  if (curState == state) return;
  curState = state;
  if (!timer) {
    timer = std::make_unique<Timer>();
    timer->OnTimeChange.Add([this](float time) { TimerChanged(time); });
  }
  timer->stopTimer();
  startTime = 0.0f;
  // The first trail's present length stands for the whole set, so a reversal halfway continues
  // from there without a jump.
  if (!trais.empty())
    if (engine::TrailRenderer* first = trais.front().Get()) startTime = first->time;
  timer->SetTimerStart(TrilTime, isIncrease);
}

void TrailControl::TimerChanged(float time) {
  // With TrilTime 1, growing from 0.04 gives 0.07 at time 0.5. Shrinking from 0.1 gives 0.025 at
  // time 0.25, so that timer has to run down to 0 for the trail to vanish.
  const float value =
      curState == 1 ? startTime + (trailTime - startTime) * time / TrilTime : startTime * time / TrilTime;
  for (const auto& trail : trais)
    if (engine::TrailRenderer* t = trail.Get()) t->time = value;
}

void TrailControl::Reset() {
  for (const auto& trail : trais)
    if (engine::TrailRenderer* t = trail.Get()) t->time = trailTime;
}

void TrailControl::Update() {
  if (timer) timer->TimerUpdate(engine::Time::DeltaTime());
}
