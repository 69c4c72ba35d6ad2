#pragma once

// The characters' unlocks by the star total (the mission tiers claimed, "TargetMissionValue"),
// over the character table and the profile's character states (0 locked, 1 unlocked and never
// selected, 2 owned).
class CharacterRoster {
 public:
  // Every locked character whose star target the star total has reached becomes unlocked and new
  // (state 1), in table order. True when some character is unlocked and never selected: the
  // character screen's reminder dot.
  static bool UpdateUnlocks();
  // The character the mission screen's star bar aims at for a star total: the first in table
  // order whose target is above it, else the last one; -1 without characters.
  static int NextTargetIndex(int stars);
};
