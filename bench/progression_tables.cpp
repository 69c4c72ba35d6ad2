// Loading the content tables: the comma-separated reader alone, each table parsed into records,
// and the data manager's start-up load of all three.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/scene/Resources.h"
#include "game/progression/BallData.h"
#include "game/progression/CharacterData.h"
#include "game/progression/CsvReader.h"
#include "game/progression/DataManager.h"
#include "game/progression/DataReader.h"
#include "game/progression/MissionData.h"

namespace {

// Loads a table on first use and keeps it, so the parsing benchmarks work from memory and not from
// the file. The returned reference stays valid as more tables are added, because std::map does not
// move its elements. A table that fails to load is kept as empty text.
const std::string& Text(const char* table) {
  static std::map<std::string, std::string> cache;
  auto it = cache.find(table);
  if (it == cache.end())
    it = cache.emplace(table, engine::Resources::LoadText(std::string("Data/") + table).value_or("")).first;
  return it->second;
}

void BM_CsvRecords_BallData(benchmark::State& state) {
  const std::string& text = Text("BallData");
  std::vector<std::string> cells;
  for (auto _ : state) {
    CsvReader reader(text);
    int records = 0;
    while (reader.ReadRecord(cells)) ++records;
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CsvRecords_BallData);

template <class T>
void BM_ParseTable(benchmark::State& state, const char* table) {
  const std::string& text = Text(table);
  for (auto _ : state) {
    // The records are built and destroyed inside the loop, so the time includes freeing them.
    auto records = DataReader::ParseTable<T>(text, table);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void BM_ParseBallData(benchmark::State& state) {
  BM_ParseTable<BallData>(state, "BallData");
}
void BM_ParseCharacterData(benchmark::State& state) {
  BM_ParseTable<CharacterData>(state, "CharacterData");
}
void BM_ParseMissionData(benchmark::State& state) {
  BM_ParseTable<MissionData>(state, "MissionData");
}
BENCHMARK(BM_ParseBallData);
BENCHMARK(BM_ParseCharacterData);
BENCHMARK(BM_ParseMissionData);

// The start-up load: three files read and keyed, plus the sorted mission list.
void BM_DataManagerInit(benchmark::State& state) {
  for (auto _ : state) {
    // Clearing first makes each pass start without loaded tables; its cost is part of the time.
    DataManager::Clear();
    DataManager::InitData();
    benchmark::DoNotOptimize(DataManager::GetMissionDataList().size());
  }
}
BENCHMARK(BM_DataManagerInit)->Unit(benchmark::kMicrosecond);

void BM_BallLookUpAndPlacement(benchmark::State& state) {
  DataManager::InitData();
  int id = 1;
  for (auto _ : state) {
    // The key is built from a number on each pass, so the string conversion is timed with the
    // look-up. The result is dereferenced directly, so the table must hold every id from 1 to 70.
    const BallData* ball = DataManager::GetBallDataById(std::to_string(id));
    benchmark::DoNotOptimize(ball->GetBallStartPos());
    // Steps through the ids 1 to 70 and wraps: 69 gives 70, and 70 gives 0 + 1 = 1.
    id = id % 70 + 1;
  }
}
BENCHMARK(BM_BallLookUpAndPlacement);

}  // namespace
