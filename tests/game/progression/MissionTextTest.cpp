// What a player reads on a mission line: the tier descriptions and names of the shipped table,
// the description rules, and the characters' unlocks by the star total.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>

#include "ProfileFixture.h"
#include "game/progression/CharacterRoster.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionData.h"

using PPM = PlayerPrefsManager;

namespace {

TEST(MissionText, DescriptionsFillTheTargetAndReadOneInWords) {
  const struct {
    const char* desc;
    int target;
    const char* text;
  } cases[] = {
      {"Smash {0} cars", 10, "Smash 10 cars"},
      {"Collect your offline gold once|Collect your offline gold {0} times", 1, "Collect your offline gold once"},
      {"Collect your offline gold once|Collect your offline gold {0} times", 5, "Collect your offline gold 5 times"},
      {"Kick the ball {0} m in total", 999, "Kick the ball 999 m in total"},
      {"Kick the ball {0} m in total", 1000000, "Kick the ball 1,000,000 m in total"},
      {"Save up {0} gold", 25000, "Save up 25,000 gold"},
      {"Finish the upgrade tutorial", 1, "Finish the upgrade tutorial"},
      {"{0} and {0}", 2, "2 and 2"},
      {"Lose {0}", -1500, "Lose -1,500"},
      {"Lose {0}", INT_MIN, "Lose -2,147,483,648"},
      {"No {1} here", 3, "No {1} here"},
  };
  for (const auto& c : cases) {
    MissionData m;
    m.Desc = c.desc;
    EXPECT_EQ(m.GetDesc(c.target), c.text) << c.desc << " / " << c.target;
  }
}

TEST(MissionText, TiersArePlayableOnlyAsFarAsTheRowListsTargetsAndRewards) {
  const struct {
    int stars;
    const char *targets, *rewards;
    int tiers;
  } cases[] = {
      {3, "1#2#3", "10#20#30", 3}, {5, "1#2", "10#20#30", 2}, {4, "1#2#3#4", "10", 1}, {3, "", "", 0},
      {-2, "1", "1", 0},
  };
  for (const auto& c : cases) {
    MissionData m;
    m.Stars = c.stars;
    m.Target = c.targets;
    m.RewardValue = c.rewards;
    EXPECT_EQ(m.TierCount(), c.tiers) << c.stars << " " << c.targets << " " << c.rewards;
  }
}

// Every tier of the shipped table reads as a short, concrete goal with its number.
TEST(MissionText, EveryShippedTierReadsAsAConcreteGoal) {
  DataManager::Clear();
  for (const auto& m : DataManager::GetMissionDataList()) {
    for (int tier = 0; tier < m->TierCount(); ++tier) {
      const int target = m->GetTarget()[static_cast<std::size_t>(tier)];
      const std::string text = m->GetDesc(target);
      SCOPED_TRACE(m->ID + " tier " + std::to_string(tier) + ": " + text);
      EXPECT_EQ(text.find_first_of("{}|"), std::string::npos);
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0])));
      EXPECT_LE(text.size(), 36u);  // one line of the list
      if (target == 1) {
        // "1 times", "1 new characters": a target of one is written in words.
        EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos);
      } else {
        std::string number = std::to_string(target);
        for (int at = static_cast<int>(number.size()) - 3; target >= 1000 && at > 0; at -= 3)
          number.insert(static_cast<std::size_t>(at), ",");
        EXPECT_NE(text.find(number), std::string::npos) << number;
      }
      const std::string name = m->GetName(tier);
      EXPECT_FALSE(name.empty());
      EXPECT_LE(name.size(), 18u);
    }
  }
  DataManager::Clear();
}

class Roster : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    DataManager::Clear();
  }
  void TearDown() override {
    DataManager::Clear();
    ProfileTest::TearDown();
  }
};

TEST_F(Roster, CharactersUnlockWhenTheStarTotalReachesTheirTarget) {
  // Mia (2) needs 6 stars, Bruno (3) 12.
  EXPECT_FALSE(CharacterRoster::UpdateUnlocks());  // "1" is owned, nobody else is in
  EXPECT_EQ(PPM::GetCharacterState("2"), 0);
  PPM::SetTargetMissionValue(5);
  EXPECT_FALSE(CharacterRoster::UpdateUnlocks());
  EXPECT_EQ(PPM::GetCharacterState("2"), 0);
  PPM::SetTargetMissionValue(1);
  EXPECT_TRUE(CharacterRoster::UpdateUnlocks());
  EXPECT_EQ(PPM::GetCharacterState("2"), 1);
  EXPECT_EQ(PPM::GetCharacterState("3"), 0);
  // Still new: the dot stays until she is chosen.
  EXPECT_TRUE(CharacterRoster::UpdateUnlocks());
  PPM::SetCharacterState("2", 2);
  EXPECT_FALSE(CharacterRoster::UpdateUnlocks());
  EXPECT_EQ(PPM::GetCharacterState("2"), 2);  // an owned character is never locked again
  PPM::SetTargetMissionValue(100);
  EXPECT_TRUE(CharacterRoster::UpdateUnlocks());
  for (const char* id : {"3", "4", "5", "6", "7", "8"}) EXPECT_EQ(PPM::GetCharacterState(id), 1) << id;
}

TEST_F(Roster, TheNextTargetIsTheFirstCharacterStillAhead) {
  const struct { int stars, index; } cases[] = {{0, 1}, {5, 1}, {6, 2}, {11, 2}, {12, 3}, {59, 7}, {60, 7}, {1000, 7}};
  for (const auto& c : cases) EXPECT_EQ(CharacterRoster::NextTargetIndex(c.stars), c.index) << c.stars;
}

}  // namespace
