#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "game/shared/GameDefine.h"

// The in-play HUD as the game controller drives it: the judgement, the flag and record line where
// the ball stopped, the fade that hides the reset and the gold amounts picked up. Provided by
// UI_Misc. Without a provider nothing is shown, and the reset that would wait for the fade's
// darkest moment runs at once.
class Hud {
 public:
  virtual ~Hud() = default;

  virtual void ShowEvaluate(EularEvaluation evaluation) = 0;
  // The ball stopped at world point `pos`; `IsBest` when it is a new record.
  virtual void ShowResult(engine::Vec3 pos, bool IsBest) = 0;
  virtual void HideLine() = 0;
  // Fades to dark, runs `OnDarkest` there and fades back.
  virtual void SetAlphaBoardTween(std::function<void()> OnDarkest) = 0;
  // An amount picked up at a point of the interface plane.
  virtual void ShowEatGold(int Gold, engine::Vec3 position) = 0;
};
