/*
 * Holds the table that ties each effect's name to the function that makes it and its longest
 * length in seconds.
 */
#include "apps/tools/sounds/Effects.h"

#include "apps/tools/sounds/EffectKit.h"

namespace sounds {

const std::vector<EffectRecipe>& Effects() {
  // Built on the first call and then kept, so the returned reference stays valid.
  static const std::vector<EffectRecipe> kEffects = {
      {"Button", MakeButton, 1.0},     {"Finish", MakeFinish, 3.5},   {"Gold", MakeGold, 1.0},
      {"Hit", MakeHit, 1.0},           {"Unlock", MakeUnlock, 3.5},   {"Upgrade", MakeUpgrade, 1.0},
      {"Upspring", MakeUpspring, 1.0}, {"Perfect", MakePerfect, 1.0}, {"CarDestroy", MakeCarDestroy, 1.0},
      {"Bouncer", MakeBouncer, 1.0},   {"GoldGet", MakeGoldGet, 1.0}, {"NewRecord", MakeNewRecord, 3.5},
  };
  return kEffects;
}

}  // namespace sounds
