/*
 * Tests how mission progress is gathered, stored and claimed. Events of a kick collect in
 * MissionValues through UpdateMissionValue, and reset moves them into the stored profile values,
 * either adding up or keeping the best kick depending on the kind. SaveMissionValue stores without
 * that buffer, and some kinds are read from other profile data. Reached targets are claimed in
 * order through CompleteMission, and kick progress for a mission is dropped while one of its tiers
 * waits. The fixture writes a small table and sets the asset root before it creates the manager.
 */
#include <filesystem>
#include <fstream>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"

using engine::PlayerPrefs;
using PPM = PlayerPrefsManager;
using GD = GameDefine;

namespace {

// A mission manager on a scene object, over a small mission table of known targets.
class MissionManagerTest : public ProfileTest {
 protected:
  // The base set-up has to run first, because the folder used below comes from it.
  void SetUp() override {
    ProfileTest::SetUp();
    std::filesystem::create_directories(dir / "assets" / "Data");
    // The stream is a temporary, so the file is complete when this statement ends. Two rows differ
    // from the rest: m2 has only two tiers, and m13 states five stars but lists two targets.
    std::ofstream(dir / "assets" / "Data" / "MissionData.txt")
        << "*,ID,Name,Type,Desc,Stars,Target,RewardValue,Sort\n"
           "*,m8,A#B#C,8,\"Perfect {0}\",3,2#4#6,10#20#30,1\n"
           "*,m9,A#B#C,9,\"Pads {0}\",3,10#20#30,10#20#30,2\n"
           "*,m31,A#B#C,31,\"Pads in one {0}\",3,10#20#30,10#20#30,3\n"
           "*,m4,A#B#C,4,\"Speed {0}\",3,3#5#8,10#20#30,4\n"
           "*,m10,A#B#C,10,\"Gold {0}\",3,1000#2000#3000,10#20#30,5\n"
           "*,m2,A#B,2,\"Bounce {0}\",2,1#2,10#20,6\n"
           "*,m32,A#B#C,32,\"Tutorial {0}\",3,1#1#1,10#20#30,7\n"
           "*,m13,A#B#C,13,\"Cars {0}\",5,1#2,10#20,8\n";
    engine::Resources::SetAssetRoot(dir / "assets");
    // The component belongs to its scene object, so the test keeps a plain pointer and does not
    // delete it.
    missions = engine::GameObject::Create("GameController")->AddComponent<MissionManager>();
    // Counts only the calls that switch the reminder on; calls that switch it off leave the number
    // unchanged.
    missions->onMissionReminder.Add([this](bool on) { reminders += on ? 1 : 0; });
  }

  // One kick with these per-kick events, then the result dialog closes.
  void Kick(std::initializer_list<std::pair<int, int>> counts) {
    // All events go in before the single reset, so they count as one kick. Calling reset between
    // them would turn a best-kick value into several smaller ones.
    for (auto [kind, n] : counts) missions->UpdateMissionValue(kind, n);
    missions->reset();
  }

  MissionManager* missions = nullptr;
  int reminders = 0;
};

// The same pads feed two kinds: the best kick keeps the larger of 3 and 2, while the total adds up
// to 5. Both stay below the first target of 10, so no waiting tier blocks the second kick.
TEST_F(MissionManagerTest, BestSingleKickAndTotalOfBouncerPads) {
  Kick({{GD::HIT_TRAMP, 3}, {GD::ONCE_HIT_TRAMP, 3}});
  Kick({{GD::HIT_TRAMP, 2}, {GD::ONCE_HIT_TRAMP, 2}});
  EXPECT_EQ(missions->GetMissionValue(GD::ONCE_HIT_TRAMP), 3);
  EXPECT_EQ(missions->GetMissionValue(GD::HIT_TRAMP), 5);
  EXPECT_EQ(missions->MissionValues[GD::HIT_TRAMP], 0);  // cleared by reset
}

TEST_F(MissionManagerTest, ProgressWaitsWhileATierIsClaimable) {
  // The first target is 2, so this kick alone makes tier 1 claimable.
  Kick({{GD::PERFECT_TIMES, 2}});
  EXPECT_TRUE(missions->CheckMissionIsComplete(GD::PERFECT_TIMES));
  EXPECT_EQ(reminders, 1);
  Kick({{GD::PERFECT_TIMES, 3}});  // dropped: tier 1 waits to be claimed
  EXPECT_EQ(missions->GetMissionValue(GD::PERFECT_TIMES), 2);

  const MissionData* m = MissionManager::FindMission(GD::PERFECT_TIMES);
  EXPECT_TRUE(missions->CompleteMission(m, 1));
  // The next target is 4 and the stored value is still 2.
  EXPECT_FALSE(missions->CheckMissionIsComplete(m));
  Kick({{GD::PERFECT_TIMES, 3}});  // counts again after the claim
  // 2 from before the claim plus 3 from this kick; the dropped kick is not made up for. 5 passes
  // the second target of 4.
  EXPECT_EQ(missions->GetMissionValue(GD::PERFECT_TIMES), 5);
  EXPECT_TRUE(missions->CheckMissionIsComplete(m));
}

TEST_F(MissionManagerTest, ClaimingRecordsStateStarsAndRaisesItsSeams) {
  std::vector<std::pair<std::string, int>> completed;
  int celebrations = 0;
  missions->onMissionComplete.Add([&](const MissionData& m, int v) { completed.push_back({m.ID, v}); });
  missions->onPlayMissionAnima.Add([&] { ++celebrations; });
  const MissionData* m = MissionManager::FindMission(GD::CLICK_BOUNCE_TIMES);
  // Stored directly, with no kick or reset. The targets are 1 and 2.
  missions->SaveMissionValue(GD::CLICK_BOUNCE_TIMES, 5);  // past both targets at once

  EXPECT_TRUE(missions->CompleteMission(m, 1));
  EXPECT_TRUE(missions->CheckMissionIsComplete(m));  // stored values keep growing: tier 2 is due too
  EXPECT_TRUE(missions->CompleteMission(m, 2));
  EXPECT_TRUE(missions->CheckMissionIsFinish(m));
  EXPECT_FALSE(missions->CheckMissionIsComplete(m));  // never claimable again
  EXPECT_FALSE(missions->CompleteMission(m, 3));      // a late press changes nothing
  EXPECT_EQ(missions->GetMissionState(GD::CLICK_BOUNCE_TIMES), 2);
  // This counter rises by one for each tier claimed, and the refused third claim does not move it.
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 2);
  EXPECT_EQ(completed, (std::vector<std::pair<std::string, int>>{{"m2", 1}, {"m2", 2}}));
  EXPECT_EQ(celebrations, 2);
}

TEST_F(MissionManagerTest, DerivedKindsNeedNoStoredEvent) {
  const struct {
    int kind;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*set)();
    int value;
  } cases[] = {
      {GD::UPGRADE_SPEED_TIMES, [] { PPM::SetSpeed_Level(3); }, 3},
      {GD::UPGRADE_BOUNCINES_TIMES, [] { PPM::SetElasticity_Level(4); }, 4},
      {GD::UPGRADE_STRENGTH_TIMES, [] { PPM::SetStength_Level(6); }, 6},
      {GD::LEVEL_UP_TIMES, [] { PPM::SetHasBall(7, true); }, 7},
      {GD::COMPLETE_TUTORIAL, [] { PPM::SetGuide_Upgrade(false); }, 1},
  };
  EXPECT_EQ(missions->GetMissionValue(GD::COMPLETE_TUTORIAL), 0);
  EXPECT_FALSE(missions->CheckMissionIsComplete(GD::UPGRADE_SPEED_TIMES));
  // Each setter runs just before its own check. The value follows from the profile entry it
  // changed, and the missing missionvalue key shows that no separate count was stored.
  for (const auto& c : cases) {
    c.set();
    EXPECT_EQ(missions->GetMissionValue(c.kind), c.value) << c.kind;
    EXPECT_FALSE(PlayerPrefs::HasKey("missionvalue" + std::to_string(c.kind))) << c.kind;
  }
  // The speed level was set to 3, which is the first target of that mission.
  EXPECT_TRUE(missions->CheckMissionIsComplete(GD::UPGRADE_SPEED_TIMES));
  // Ending the upgrade tutorial lit the badge for the tutorial mission.
  EXPECT_EQ(reminders, 1);
}

TEST_F(MissionManagerTest, CoinMissionTracksTheHighestBalance) {
  PPM::SetGold(500, "kick");
  PPM::SetGold(800, "kick");
  EXPECT_EQ(missions->GetMissionValue(GD::COLLECT_COINS), 800);
  PPM::SetGold(200, "upgrade");  // spending does not lower it
  EXPECT_EQ(missions->GetMissionValue(GD::COLLECT_COINS), 800);
  PPM::SetGold(1500, "kick");
  EXPECT_EQ(missions->GetMissionValue(GD::COLLECT_COINS), 1500);
  // 1500 passes the first target of 1000, and this is the first balance to do so.
  EXPECT_EQ(reminders, 1);
  PPM::SetGold(2500, "kick");  // claimable: the value waits
  EXPECT_EQ(missions->GetMissionValue(GD::COLLECT_COINS), 1500);
  // More than a 32-bit int can hold. Tier 1 is still unclaimed, so this balance is not recorded
  // either.
  PPM::SetGold(5000000000LL, "kick");
  missions->CompleteMission(MissionManager::FindMission(GD::COLLECT_COINS), 1);
  // The claim has freed the mission, and this further change of balance brings the stored value up
  // to date. It needs the cap, since five billion does not fit.
  PPM::SetGold(5000000001LL, "kick");
  EXPECT_EQ(missions->GetMissionValue(GD::COLLECT_COINS), MissionManager::MaxValue);  // capped
}

TEST_F(MissionManagerTest, NoCoinTrackingOnceTheManagerIsGone) {
  engine::Destroy(&missions->gameObject());
  // Runs a frame after the destroy call so that the removal has been processed before the gold
  // changes.
  runtime->RunFrames(1);
  PPM::SetGold(900, "kick");
  // Read through the profile class, because the missions pointer must not be used after the object
  // is destroyed.
  EXPECT_EQ(PPM::GetMissionValue(GD::COLLECT_COINS), 0);
}

TEST_F(MissionManagerTest, DirectWritesSaturateAndKindsWithoutAMissionStillCount) {
  missions->SaveMissionValue(GD::OFFLINE_TIMES, 1);
  missions->SaveMissionValue(GD::OFFLINE_TIMES, 1);
  EXPECT_EQ(missions->GetMissionValue(GD::OFFLINE_TIMES), 2);
  EXPECT_FALSE(missions->CheckMissionIsComplete(GD::OFFLINE_TIMES));  // no mission of that kind
  Kick({{GD::FLY_DISTANCE, 2000000000}});
  // The two kicks add up to four billion, above the int limit, so the stored total stops at
  // MaxValue instead of wrapping.
  Kick({{GD::FLY_DISTANCE, 2000000000}});
  EXPECT_EQ(missions->GetMissionValue(GD::FLY_DISTANCE), MissionManager::MaxValue);
  // The same sum inside one kick: the buffer was cleared by the reset in Kick and has to saturate
  // on its own.
  missions->UpdateMissionValue(GD::FLY_DISTANCE, 2000000000);
  missions->UpdateMissionValue(GD::FLY_DISTANCE, 2000000000);
  EXPECT_EQ(missions->MissionValues[GD::FLY_DISTANCE], MissionManager::MaxValue);
  // Opened only now, so the two lines counted below come from the two calls with kinds out of
  // range.
  engine::LogCapture log;
  missions->UpdateMissionValue(40, 1);
  missions->SaveMissionValue(-1, 1);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(MissionManagerTest, OnlyTheNextTierCanBeClaimedAndAHandEditedStageReadsAsNone) {
  const MissionData* m = MissionManager::FindMission(GD::HIT_TRAMP);
  // The targets are 10, 20 and 30, so 25 leaves only the third out of reach.
  missions->SaveMissionValue(GD::HIT_TRAMP, 25);  // tiers 1 and 2 are both reached
  // A press made for a tier that is not the next one (a stale line, a second tap) records nothing.
  for (int value : {0, 2, 3, -1}) EXPECT_FALSE(missions->CompleteMission(m, value)) << value;
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 0);
  EXPECT_TRUE(missions->CompleteMission(m, 1));
  // Tier 1 is recorded by now and tier 2 is next, so repeating the same claim is refused and
  // cannot count twice.
  EXPECT_FALSE(missions->CompleteMission(m, 1));
  EXPECT_TRUE(missions->CompleteMission(m, 2));
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 2);
  // A negative stage counts as none claimed: tier 1 is the next one.
  PPM::SetMissionState(GD::PERFECT_TIMES, -4);
  missions->SaveMissionValue(GD::PERFECT_TIMES, 2);
  EXPECT_EQ(missions->GetMissionState(GD::PERFECT_TIMES), 0);
  EXPECT_TRUE(missions->CheckMissionIsComplete(GD::PERFECT_TIMES));
  EXPECT_TRUE(missions->CompleteMission(MissionManager::FindMission(GD::PERFECT_TIMES), 1));
  // The claim stores 1, counting from none claimed, and not -3 as adding one to the raw value
  // would give.
  EXPECT_EQ(PPM::GetMissionState(GD::PERFECT_TIMES), 1);
}

TEST_F(MissionManagerTest, ResetWithNoCountsChangesNothing) {
  PlayerPrefs::Save();
  // The flag is compared with its state right after saving, so a write during reset would show up
  // as a change.
  const bool dirtyBefore = PlayerPrefs::IsDirty();
  missions->reset();
  EXPECT_EQ(PlayerPrefs::IsDirty(), dirtyBefore);
  // A zero count must not create a key either, for any kind.
  for (int kind = 0; kind < GD::COUNT; ++kind) EXPECT_FALSE(PlayerPrefs::HasKey("missionvalue" + std::to_string(kind)));
}

TEST_F(MissionManagerTest, ClaimableAndFinishedChecks) {
  // The cast selects the overload that takes a mission row; the other one used in these tests
  // takes a kind number.
  EXPECT_FALSE(missions->CheckMissionIsComplete(static_cast<const MissionData*>(nullptr)));
  EXPECT_FALSE(missions->CheckMissionIsFinish(nullptr));
  EXPECT_FALSE(missions->IsHaveMissionComplete());
  // A row with fewer targets than tiers is not claimable past its last target, and is finished
  // there: the mission screen shows its last tier as done.
  const MissionData* cars = MissionManager::FindMission(GD::DESTROY_CAR);
  // The row states five stars but has two targets, and the tier count follows the targets.
  EXPECT_EQ(cars->TierCount(), 2);
  // 100 is far past both targets, so only the end of the target list can stop a third claim.
  missions->SaveMissionValue(GD::DESTROY_CAR, 100);
  EXPECT_TRUE(missions->CompleteMission(cars, 1));
  EXPECT_TRUE(missions->CompleteMission(cars, 2));
  EXPECT_FALSE(missions->CheckMissionIsComplete(cars));
  EXPECT_TRUE(missions->CheckMissionIsFinish(cars));
  Kick({{GD::PERFECT_TIMES, 2}});
  // The finished car mission does not count here; the perfect kicks reached their first target of
  // 2.
  EXPECT_TRUE(missions->IsHaveMissionComplete());
}

}  // namespace
