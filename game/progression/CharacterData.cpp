#include "game/progression/CharacterData.h"

#include "game/progression/TableVector.h"

engine::Vec3 CharacterData::GetIconPos() const {
  if (!mIconPos) mIconPos = DecodeHundredths(IconPos);
  return HundredthsToVector(*mIconPos);
}

std::span<const FieldInfo<CharacterData>> CharacterData::Fields() {
  static const FieldInfo<CharacterData> fields[] = {
      {"ID", &CharacterData::ID},           {"Name", &CharacterData::Name},         {"Desc", &CharacterData::Desc},
      {"Target", &CharacterData::Target},   {"RewardID", &CharacterData::RewardID}, {"Icon", &CharacterData::Icon},
      {"IconPos", &CharacterData::IconPos},
  };
  return fields;
}
