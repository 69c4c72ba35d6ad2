/*
 * Keeps the parsed tables in one Tables object, reached through T(). The ID maps are filled by
 * InitData or by a look-up that finds them empty; the lists are filled on first request by a
 * separate read, so a list's record and the map's record of the same ID are different objects.
 * Callers get plain pointers and references, which must not be used across Clear.
 */
#include "game/progression/DataManager.h"

#include <algorithm>

#include "engine/scene/RuntimeState.h"

namespace {

// The tables as the current runtime read them from its asset folder.
struct Tables {
  bool initialised = false;
  std::optional<RecordMap<BallData>> mBallDataDic;
  std::optional<RecordMap<CharacterData>> mCharacterDataDic;
  std::optional<RecordMap<MissionData>> mMissionDataDic;
  RecordList<CharacterData> mCharacterDataList;
  RecordList<MissionData> mMissionDataList;
};

Tables& T() {
  return engine::RuntimeState<Tables>();
}

template <class R>
void EnsureMap(std::optional<RecordMap<R>>& map, std::string_view table) {
  // An empty map counts as missing, so a table without keyed rows is read again at each look-up.
  if (!map || map->empty()) map = DataReader::LoadTable<R>(table, "ID");
}

template <class R>
const R* Find(std::optional<RecordMap<R>>& map, std::string_view table, std::string_view id) {
  EnsureMap(map, table);
  if (!map) return nullptr;
  auto it = map->find(std::string(id));
  return it == map->end() ? nullptr : it->second.get();
}

}  // namespace

void DataManager::InitData() {
  Tables& t = T();
  if (t.initialised) return;
  // Set before loading: a table that fails here is not retried by InitData, only by the look-ups.
  t.initialised = true;
  t.mMissionDataList.clear();
  t.mMissionDataDic = DataReader::LoadTable<MissionData>("MissionData", "ID");
  t.mCharacterDataDic = DataReader::LoadTable<CharacterData>("CharacterData", "ID");
  t.mBallDataDic = DataReader::LoadTable<BallData>("BallData", "ID");
}

const BallData* DataManager::GetBallDataById(std::string_view id) {
  return Find(T().mBallDataDic, "BallData", id);
}

const CharacterData* DataManager::GetCharacterDataById(std::string_view id) {
  return Find(T().mCharacterDataDic, "CharacterData", id);
}

const MissionData* DataManager::GetMissionDataById(std::string_view id) {
  return Find(T().mMissionDataDic, "MissionData", id);
}

const RecordList<CharacterData>& DataManager::GetCharacterDataList() {
  Tables& t = T();
  if (t.mCharacterDataList.empty())
    if (auto list = DataReader::LoadImportData<CharacterData>("CharacterData")) t.mCharacterDataList = std::move(*list);
  return t.mCharacterDataList;
}

const RecordList<MissionData>& DataManager::GetMissionDataList() {
  Tables& t = T();
  if (t.mMissionDataList.empty()) {
    if (auto list = DataReader::LoadImportData<MissionData>("MissionData")) {
      // Sorted before it is stored, because a non-empty list is returned as it stands.
      std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return a->Sort < b->Sort; });
      t.mMissionDataList = std::move(*list);
    }
  }
  return t.mMissionDataList;
}

void DataManager::Clear() {
  // This also resets initialised, so the next InitData loads again.
  T() = Tables{};
}
