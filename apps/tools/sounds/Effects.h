#pragma once
#include <string>
#include <vector>

#include "apps/tools/sounds/Signal.h"

namespace sounds {

class EffectKit;

// One of the game's sound effects: how it is made and how long it may be.
struct EffectRecipe {
  std::string name;  // the file name, and the sound manager's name for it
  Signal (*make)(EffectKit& kit);
  double maxSeconds;  // fanfares may run longer than a second, nothing else
};

// The twelve effects, in the sound manager's order.
const std::vector<EffectRecipe>& Effects();

// The recipes, by kind.
Signal MakeButton(EffectKit& kit);
Signal MakeHit(EffectKit& kit);
Signal MakePerfect(EffectKit& kit);
Signal MakeUpspring(EffectKit& kit);
Signal MakeBouncer(EffectKit& kit);
Signal MakeCarDestroy(EffectKit& kit);
Signal MakeGold(EffectKit& kit);
Signal MakeGoldGet(EffectKit& kit);
Signal MakeUpgrade(EffectKit& kit);
Signal MakeFinish(EffectKit& kit);
Signal MakeUnlock(EffectKit& kit);
Signal MakeNewRecord(EffectKit& kit);

}  // namespace sounds
