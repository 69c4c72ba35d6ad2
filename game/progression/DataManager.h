#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "game/progression/BallData.h"
#include "game/progression/CharacterData.h"
#include "game/progression/DataReader.h"
#include "game/progression/MissionData.h"

// Owns the three content tables for the whole run ("Data/BallData", "Data/CharacterData",
// "Data/MissionData"), keyed by their ID column. Look-ups on a missing or empty map or list load
// it again first, so a table that was missing at start-up is picked up once it is there.
class DataManager {
 public:
  // Loads the three tables; once per run (later calls do nothing).
  static void InitData();

  // The record, or nullptr.
  static const BallData* GetBallDataById(std::string_view id);
  static const CharacterData* GetCharacterDataById(std::string_view id);
  static const MissionData* GetMissionDataById(std::string_view id);

  // All characters in file order.
  static const RecordList<CharacterData>& GetCharacterDataList();
  // All missions by Sort ascending (rows with equal Sort keep their file order).
  static const RecordList<MissionData>& GetMissionDataList();

  // Forgets every table, as at start (for tests, and after a change of the asset folder).
  static void Clear();
};
