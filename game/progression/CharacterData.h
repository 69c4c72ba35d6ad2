#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "game/progression/DataReader.h"

// One character of the "CharacterData" table, in display order.
struct CharacterData {
  std::string ID;       // character id; "1" is owned by every player
  std::string Name;     // display name
  std::string Desc;     // description
  int Target = 0;       // mission stages to claim before it unlocks; 0 for a free character
  int RewardID = 0;     // reward reference
  std::string Icon;     // sprite name of its icon
  std::string IconPos;  // icon position on the mission screen (vector cell)

  engine::Vec3 GetIconPos() const;

  static std::span<const FieldInfo<CharacterData>> Fields();
  static constexpr const char* RecordName = "CharacterData";

 private:
  mutable std::optional<std::array<int, 3>> mIconPos;
};
