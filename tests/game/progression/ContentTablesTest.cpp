/*
 * Checks the shipped ball, character and mission tables for the rules the game's data must keep,
 * such as counts, ranges, order and unique keys. DataManager holds the tables as static state, so
 * each case clears and reloads them first and clears them again afterwards. The cases then read
 * through its look-ups by ID and its lists. The last case swaps the asset folder for a temporary
 * one to show that a failed load is tried again, and puts the real folder back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "game/progression/DataManager.h"
#include "game/shared/GameDefine.h"

namespace {

// The tables shipped in assets/Data, loaded the way the game loads them.
class ContentTablesTest : public ::testing::Test {
 protected:
  // Every case starts from freshly loaded tables, whatever ran before it in this process.
  void SetUp() override {
    DataManager::Clear();
    DataManager::InitData();
  }
  void TearDown() override { DataManager::Clear(); }
};

TEST_F(ContentTablesTest, AllTablesLoadWithoutALogLine) {
  // SetUp has already loaded the tables, so they are dropped and read again to bring the loading
  // itself under the capture.
  DataManager::Clear();
  engine::LogCapture log;
  DataManager::InitData();
  EXPECT_NE(DataManager::GetBallDataById("1"), nullptr);
  EXPECT_EQ(DataManager::GetCharacterDataList().size(), 8u);
  EXPECT_EQ(DataManager::GetMissionDataList().size(), 33u);
  // The results are ignored. The getters are called so that anything they log about a malformed
  // value is caught as well.
  for (const auto& m : DataManager::GetMissionDataList()) {
    m->GetTarget();
    m->GetRewardValue();
  }
  for (int i = 1; i <= 70; ++i) DataManager::GetBallDataById(std::to_string(i))->GetBallSca();
  // Reports every captured line as its own failure, with its text, instead of a bare count.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST_F(ContentTablesTest, SeventyBallsWithModelsAndAFewEggs) {
  int eggs = 0, lit = 0;
  for (int id = 1; id <= 70; ++id) {
    const BallData* ball = DataManager::GetBallDataById(std::to_string(id));
    ASSERT_NE(ball, nullptr) << id;
    EXPECT_EQ(ball->Name, "Ball_" + std::to_string(id));
    EXPECT_TRUE(ball->ColliderType == 0 || ball->ColliderType == 1) << id;
    // Adds 1 for a true comparison, so this counts the balls whose ColliderType is 1; the bounds
    // after the loop keep them between 3 and 10.
    eggs += ball->ColliderType == 1;
    lit += ball->LightFlag == 1;
    const engine::Vec3 scale = ball->GetBallSca();
    EXPECT_GT(scale.x, 0.5f) << id;
    EXPECT_LT(scale.x, 1.5f) << id;
    EXPECT_LT(std::abs(ball->GetBallStartPos().y), 0.2f) << id;
  }
  // With 1 to 70 all present, this fixes the upper end of the range.
  EXPECT_EQ(DataManager::GetBallDataById("71"), nullptr);
  EXPECT_GE(eggs, 3);
  EXPECT_LE(eggs, 10);
  EXPECT_GT(lit, 0);
  EXPECT_EQ(DataManager::GetBallDataById("1")->ColliderType, 0);  // the classic football is round
}

TEST_F(ContentTablesTest, EightCharactersInModelOrderWithRisingTargets) {
  const auto& characters = DataManager::GetCharacterDataList();
  // Must hold before the loop: a character's position in the list is matched to the model names,
  // so index 0 has to be ID 1.
  ASSERT_EQ(characters.size(), GameDefine::PlayerModelName.size());
  // Starts below zero so that the first target, 0, passes the strictly rising check.
  int previous = -1;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const CharacterData& c = *characters[i];
    EXPECT_EQ(c.ID, std::to_string(i + 1));
    EXPECT_FALSE(c.Name.empty());
    EXPECT_FALSE(c.Desc.empty());
    EXPECT_FALSE(c.Icon.empty());
    EXPECT_GT(c.Target, previous) << c.ID;
    previous = c.Target;
    EXPECT_EQ(DataManager::GetCharacterDataById(c.ID)->Name, c.Name);
  }
  EXPECT_EQ(characters.front()->Target, 0);
  EXPECT_GE(characters.back()->Target, 50);
  EXPECT_LE(characters.back()->Target, 70);
}

TEST_F(ContentTablesTest, OneMissionForEveryCountableKind) {
  const auto& missions = DataManager::GetMissionDataList();
  std::map<int, int> perKind;
  std::set<int> sorts;
  int totalStars = 0;
  for (const auto& m : missions) {
    SCOPED_TRACE(m->ID);
    ++perKind[m->Type];
    sorts.insert(m->Sort);
    totalStars += m->Stars;
    EXPECT_GE(m->Stars, 3);
    EXPECT_LE(m->Stars, 5);
    EXPECT_EQ(m->GetName().size(), static_cast<std::size_t>(m->Stars));
    const auto& targets = m->GetTarget();
    const auto& rewards = m->GetRewardValue();
    // Fatal, unlike the checks around it, because the loop below indexes both lists up to Stars.
    ASSERT_EQ(targets.size(), static_cast<std::size_t>(m->Stars));
    ASSERT_EQ(rewards.size(), static_cast<std::size_t>(m->Stars));
    for (int t = 1; t < m->Stars; ++t) {
      // Neighbouring targets may be equal, but each further star must pay more than the one
      // before.
      EXPECT_GE(targets[t], targets[t - 1]);
      EXPECT_GT(rewards[t], rewards[t - 1]);
    }
    EXPECT_GT(targets[0], 0);
    EXPECT_NE(m->Desc.find("{0}"), std::string::npos);
    EXPECT_EQ(m->RewardType, 1);
    // Two look-ups of the same ID must give the same object, not a new copy each time.
    EXPECT_EQ(DataManager::GetMissionDataById(m->ID), DataManager::GetMissionDataById(m->ID));
  }
  // Indexing the map adds a zero entry for an absent kind, so all 33 keys exist afterwards. A size
  // of exactly 33 then means no mission has a kind outside 1 to 33.
  for (int kind = 1; kind <= 33; ++kind) EXPECT_EQ(perKind[kind], 1) << GameDefine::MissionTypeName(kind);
  EXPECT_EQ(perKind.size(), 33u);
  // A set drops duplicates, so equal sizes prove that no two missions share a Sort value.
  EXPECT_EQ(sorts.size(), missions.size());
  // The characters' last threshold is reachable with the stars on offer.
  EXPECT_GT(totalStars, DataManager::GetCharacterDataList().back()->Target);
}

TEST_F(ContentTablesTest, ListStartsWithWhatANewPlayerMeetsFirst) {
  const auto& missions = DataManager::GetMissionDataList();
  for (std::size_t i = 1; i < missions.size(); ++i) EXPECT_LE(missions[i - 1]->Sort, missions[i]->Sort);
  const std::set<int> firstKinds = {GameDefine::COMPLETE_TUTORIAL, GameDefine::HIT_BALL, GameDefine::PERFECT_TIMES,
                                    GameDefine::FLY_DISTANCE};
  // The first four may come in any order among themselves, as long as each is one of these kinds.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(firstKinds.contains(missions[i]->Type)) << missions[i]->Type;
  // Roadside kinds come after the kick basics.
  EXPECT_GT(missions.back()->Type, GameDefine::HIT_BALL);
}

TEST_F(ContentTablesTest, MissingTablesAreRetriedOnTheNextLookUp) {
  const auto saved = engine::Resources::AssetRoot();
  std::random_device rd;
  const auto root = std::filesystem::temp_directory_path() / ("assets_" + std::to_string(rd()));
  std::filesystem::create_directories(root / "Data");
  engine::Resources::SetAssetRoot(root);
  // Cleared after the folder is switched, otherwise the tables from SetUp would still answer the
  // look-ups.
  DataManager::Clear();
  {
    engine::LogCapture log;
    DataManager::InitData();
    EXPECT_EQ(DataManager::GetBallDataById("1"), nullptr);
    EXPECT_TRUE(DataManager::GetMissionDataList().empty());
    EXPECT_TRUE(log.Contains("not found file :BallData"));
  }
  // The files appear only after the failed look-ups, and neither Clear nor InitData follows, so
  // the next look-up has to reload by itself.
  std::ofstream(root / "Data" / "BallData.txt") << "*,ID,Name\n*,1,Ball_1\n";
  // The rows are written with Sort 2 before Sort 1, so finding "b" first shows that the list is
  // sorted and not left in file order.
  std::ofstream(root / "Data" / "MissionData.txt") << "*,ID,Type,Sort\n*,a,8,2\n*,b,9,1\n";
  const BallData* ball = DataManager::GetBallDataById("1");
  const auto& missions = DataManager::GetMissionDataList();
  // Restored before the assertions: a fatal one returns at once and would leave later tests
  // reading from a deleted folder.
  engine::Resources::SetAssetRoot(saved);
  std::filesystem::remove_all(root);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->Name, "Ball_1");
  ASSERT_EQ(missions.size(), 2u);
  EXPECT_EQ(missions[0]->ID, "b");  // by Sort
}

}  // namespace
