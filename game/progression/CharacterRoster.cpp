/*
 * Compares the stored star total with each character's target and records new unlocks through
 * PlayerPrefsManager, keeping no state of its own.
 */
#include "game/progression/CharacterRoster.h"

#include "game/progression/DataManager.h"
#include "game/progression/PlayerPrefsManager.h"

bool CharacterRoster::UpdateUnlocks() {
  const int stars = PlayerPrefsManager::GetTargetMissionVlue();
  bool dot = false;
  for (const auto& character : DataManager::GetCharacterDataList()) {
    const int state = PlayerPrefsManager::GetCharacterState(character->ID);
    if (state == 1) {
      dot = true;
    } else if (state == 0 && stars >= character->Target) {
      PlayerPrefsManager::SetCharacterState(character->ID, 1);
      dot = true;
    }
  }
  return dot;
}

int CharacterRoster::NextTargetIndex(int stars) {
  const auto& characters = DataManager::GetCharacterDataList();
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (characters[i]->Target > stars) return static_cast<int>(i);
  // An empty table gives 0 - 1 = -1 here, so a caller must check the result before indexing with
  // it.
  return static_cast<int>(characters.size()) - 1;
}
