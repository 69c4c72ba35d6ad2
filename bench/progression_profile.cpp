// The profile store and missions: in-memory reads and writes, a save of many changed keys to the
// SQLite file, and the mission checks the screens run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFile() {
  const fs::path dir = fs::temp_directory_path() / "longshot_bench_profile";
  fs::create_directories(dir);
  return dir / "profile.db";
}

void BM_PrefsGetInt(benchmark::State& state) {
  engine::PlayerPrefs::Close();
  for (int i = 0; i < 200; ++i) engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("key150"));
  engine::PlayerPrefs::Close();
}
BENCHMARK(BM_PrefsGetInt);

void BM_GoldRead(benchmark::State& state) {
  engine::PlayerPrefs::Close();
  PlayerPrefsManager::SetGold(123456789, "bench");
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsManager::Gold());
  engine::PlayerPrefs::Close();
}
BENCHMARK(BM_GoldRead);

// A save of `range(0)` changed keys in one transaction (WAL journal).
void BM_PrefsSave(benchmark::State& state) {
  const fs::path file = BenchFile();
  fs::remove(file);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(file);
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) engine::PlayerPrefs::SetInt("missionvalue" + std::to_string(i), round);
    benchmark::DoNotOptimize(engine::PlayerPrefs::Save());
    ++round;
  }
  engine::PlayerPrefs::Close();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PrefsSave)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// What the end of a frame costs the game: a payout (gold, a mission count and the record changed
// in a profile of 150 keys) committed by the frame-end save, and a frame that changed nothing.
void BM_PayoutCommit(benchmark::State& state) {
  const fs::path file = BenchFile();
  fs::remove(file);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(file);
  for (int i = 0; i < 150; ++i) engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
  engine::PlayerPrefs::Save();
  engine::PlayerPrefsAutoSave frameEnd;
  int round = 0;
  for (auto _ : state) {
    PlayerPrefsManager::AddGold(25, "bench");
    PlayerPrefsManager::SetMissionValue(GameDefine::COLLECT_COINS, ++round);
    PlayerPrefsManager::SetMaxDistance(round);
    frameEnd.FrameEnd();
  }
  if (engine::PlayerPrefs::IsDirty()) state.SkipWithError("a commit failed");
  engine::PlayerPrefs::Close();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PayoutCommit)->Unit(benchmark::kMicrosecond);

void BM_FrameEndWithoutChanges(benchmark::State& state) {
  const fs::path file = BenchFile();
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(file);
  engine::PlayerPrefsAutoSave frameEnd;
  for (auto _ : state) frameEnd.FrameEnd();
  engine::PlayerPrefs::Close();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_FrameEndWithoutChanges);

void BM_OpenProfile(benchmark::State& state) {
  const fs::path file = BenchFile();
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(file);
  for (int i = 0; i < 150; ++i) engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
  engine::PlayerPrefs::Close();
  for (auto _ : state) {
    engine::PlayerPrefs::Open(file);
    engine::PlayerPrefs::Close();
  }
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMicrosecond);

// What the mission screen asks on every refresh, and the fold at the end of a kick.
void BM_MissionChecks(benchmark::State& state) {
  engine::PlayerPrefs::Close();
  DataManager::InitData();
  engine::Runtime runtime;
  auto* missions = engine::GameObject::Create("GameController")->AddComponent<MissionManager>();
  for (auto _ : state) benchmark::DoNotOptimize(missions->IsHaveMissionComplete());
}
BENCHMARK(BM_MissionChecks)->Unit(benchmark::kMicrosecond);

void BM_KickFold(benchmark::State& state) {
  engine::PlayerPrefs::Close();
  DataManager::InitData();
  engine::Runtime runtime;
  auto* missions = engine::GameObject::Create("GameController")->AddComponent<MissionManager>();
  for (auto _ : state) {
    missions->UpdateMissionValue(GameDefine::HIT_BALL, 1);
    missions->UpdateMissionValue(GameDefine::FLY_DISTANCE, 750);
    missions->UpdateMissionValue(GameDefine::DESTROY_CAR, 2);
    missions->UpdateMissionValue(GameDefine::HIT_TREE, 1);
    missions->reset();
  }
  engine::PlayerPrefs::Close();
}
BENCHMARK(BM_KickFold)->Unit(benchmark::kMicrosecond);

}  // namespace
