/*
 * Describes the table's columns with their allowed ranges and decodes the icon position on demand.
 */
#include "game/progression/CharacterData.h"

#include "game/progression/TableVector.h"

engine::Vec3 CharacterData::GetIconPos() const {
  // Decoded once and kept, so a change to IconPos after the first call is not seen.
  if (!mIconPos) mIconPos = DecodeHundredths(IconPos);
  return HundredthsToVector(*mIconPos);
}

std::span<const FieldInfo<CharacterData>> CharacterData::Fields() {
  // Targets count claimed mission stages; the icon sits within 1000 interface units (hundredths).
  static const FieldInfo<CharacterData> fields[] = {
      {"ID", &CharacterData::ID},
      {"Name", &CharacterData::Name},
      {"Desc", &CharacterData::Desc},
      {"Target", &CharacterData::Target, CellRange{0, 100000}},
      {"RewardID", &CharacterData::RewardID, CellRange{0, 100000}},
      {"Icon", &CharacterData::Icon},
      {"IconPos", &CharacterData::IconPos, CellRange{-100000, 100000}},
  };
  // The span points into the static array, so it stays valid after the return.
  return fields;
}
