// The fanfares: written as scores and played by the SoundFont's brass, timpani and bells.
#include "apps/tools/sounds/EffectKit.h"
#include "apps/tools/sounds/Effects.h"

namespace sounds {
namespace {

Signal Fanfare(EffectKit& kit, const char* score, double seconds) {
  Signal s = kit.Score(score);
  EndWithFade(s, seconds, 0.4);
  return s;
}

}  // namespace

Signal MakeFinish(EffectKit& kit) {
  return Fanfare(kit, "Finish.score", 2.2);
}
Signal MakeUnlock(EffectKit& kit) {
  return Fanfare(kit, "Unlock.score", 2.8);
}
Signal MakeNewRecord(EffectKit& kit) {
  return Fanfare(kit, "NewRecord.score", 3.4);
}

}  // namespace sounds
