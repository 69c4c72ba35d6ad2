// Feeds arbitrary bytes to the data-table reader as a table of each record type, as keyed maps
// and groups, and as a tar bundle whose files are read as tables in turn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/progression/BallData.h"
#include "game/progression/CharacterData.h"
#include "game/progression/CsvReader.h"
#include "game/progression/DataBundle.h"
#include "game/progression/DataReader.h"
#include "game/progression/MissionData.h"

namespace {

// Reads the same text four ways: as bare records to the end, then as ball, character and mission
// tables. The results are dropped; the calls are there to run the parsing and the getters on
// whatever the bytes produced.
void ReadAsTables(std::string_view text) {
  {
    CsvReader reader(text);
    std::vector<std::string> cells;
    while (reader.ReadRecord(cells)) {
    }
  }
  std::optional<RecordList<BallData>> balls = DataReader::ParseTable<BallData>(text, "BallData");
  for (const auto& ball : *balls) {
    ball->GetBallPos();
    ball->GetBallRot();
    ball->GetBallSca();
    ball->GetBallStartPos();
  }
  // The same list is keyed once by the default key type and once by int, so both conversions meet
  // arbitrary cells.
  DataReader::LoadTable<BallData>(balls, "ID");
  DataReader::LoadTable<BallData, int>(balls, "ColliderType");

  std::optional<RecordList<CharacterData>> characters = DataReader::ParseTable<CharacterData>(text, "CharacterData");
  for (const auto& character : *characters) character->GetIconPos();
  DataReader::LoadTableList<CharacterData>(characters, "Target");

  std::optional<RecordList<MissionData>> missions = DataReader::ParseTable<MissionData>(text, "MissionData");
  for (const auto& mission : *missions) {
    mission->GetName(0);
    // Zero, the record's own star count and −1 try an ordinary index, one that comes from the
    // input and a negative one.
    mission->GetName(mission->Stars);
    mission->GetName(-1);
    mission->GetTarget();
    mission->GetRewardValue();
  }
  DataReader::LoadTable<MissionData, int>(missions, "Type");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view does not copy the bytes and they have no closing zero, so the length must be passed
  // along with them.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAsTables(bytes);
  // Most inputs are no archive, so the raw bytes are read as tables first and the bundle is tried
  // afterwards.
  if (auto bundle = DataBundle::FromArchive(bytes, "fuzz")) {
    for (const std::string& name : bundle->AssetNames())
      if (auto asset = bundle->LoadAsset(name)) ReadAsTables(asset->bytes);
  }
  return 0;
}
