// The mission screen on the game scene's controller and interface, with the shipped tables and a
// fresh in-memory profile: the lines, claims, the star bar and its celebration, the badge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/characters/Kicker.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/anim/Animation.h"
#include "engine/core/EventStream.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/GameController.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/MissionLineItem.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Mission.h"
#include "game/shared/UIController.h"
#include "tests/game/screens/GameScreens.h"

using namespace engine;
using GD = GameDefine;
using PPM = PlayerPrefsManager;

namespace {

class MissionScreen : public RuntimeTest {
 protected:
  GameController* gc = nullptr;
  MissionManager* missions = nullptr;
  UIManager* manager = nullptr;
  UI_Mission* screen = nullptr;
  fakes::FakeGameSound* sound = nullptr;
  fakes::FakeUpgradePanel* upgrade = nullptr;
  std::vector<nlohmann::json> events;
  int listener = -1;

  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // Past the first-run tutorial, which holds the game out of its normal state, with the
    // tutorial's own mission already claimed to its last tier.
    screens_test::SkipTutorials();
    PPM::SetMissionState(GD::COMPLETE_TUTORIAL, 3);
    DataManager::Clear();
    DataManager::InitData();
    UIManager::ResetStatics();
    UIController::InitScreenSizeFlag = false;
    GameController::gameState = GameState::Normal;
    sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
    const screens_test::GameScreens made = screens_test::BuildGameScreens();
    gc = made.controller;
    missions = made.missions;
    manager = made.manager;
    // Stands in for the interface's own panel, to count what the screen asks of it.
    upgrade = fakes::Make<fakes::FakeUpgradePanel>("UI_Upgrade");
    screen = manager->ui_mission.Get();
    listener = EventStream::OnEvent().Add([this](const nlohmann::json& e) { events.push_back(e); });
    Frames(2);
  }
  void TearDown() override {
    EventStream::OnEvent().Remove(listener);
    RuntimeTest::TearDown();
    UIManager::ResetStatics();
    DataManager::Clear();
  }

  static void SetProgress(int kind, int state, int value) {
    PPM::SetMissionState(kind, state);
    PPM::SetMissionValue(kind, value);
  }
  // The line showing a mission kind, after opening.
  MissionLineItem* Line(int kind) {
    for (auto& ref : screen->LineItemLists)
      if (MissionLineItem* line = ref.Get();
          line && line->gameObject().ActiveSelf() && line->curMissionData && line->curMissionData->Type == kind)
        return line;
    return nullptr;
  }
  void Open() {
    screen->PopupShow(nullptr);
    Frames(30);
  }
  static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
  static std::string Text(const Ref<ui::UILabel>& l) { return l ? l->Text() : "?"; }
  int Count(const std::string& kind, const std::string& field = "", const std::string& value = "") const {
    int n = 0;
    for (const auto& e : events)
      if (e["kind"] == kind && (field.empty() || (e.contains(field) && e[field] == value))) ++n;
    return n;
  }
  void Claim(int kind) {
    MissionLineItem* line = Line(kind);
    ASSERT_TRUE(line) << kind;
    ASSERT_TRUE(Shown(line->ClaimBtnObj)) << kind;
    ui::UIEventListener::Get(*line->ClaimBtnObj.Get())->OnClick();
  }
};

TEST_F(MissionScreen, ALineShowsItsTierBelowAtAndAboveTheTargetAndWhenFinished) {
  const struct {
    int kind, state, value;
    const char *name, *desc, *figure;
    float bar;
    bool claim, reward, done;
  } cases[] = {
      {GD::HIT_BALL, 0, 3, "Kick Off", "Kick the ball 10 times", "[3/10]", 0.3f, false, true, false},
      {GD::HIT_BALL, 0, 10, "Kick Off", "Kick the ball 10 times", "[10/10]", 1.0f, true, false, false},
      // A value past the target is shown as it is; only the bar stops at full.
      {GD::HIT_BALL, 1, 60, "Regular", "Kick the ball 50 times", "[60/50]", 1.0f, true, false, false},
      {GD::HIT_BALL, 5, 2000, "Legend", "Kick the ball 1,000 times", "[1000/1000]", 1.0f, false, false, true},
      // A hand-edited stage past the table, or below it.
      {GD::HIT_BALL, 9, 2000, "Legend", "Kick the ball 1,000 times", "[1000/1000]", 1.0f, false, false, true},
      {GD::HIT_BALL, -3, 4, "Kick Off", "Kick the ball 10 times", "[4/10]", 0.4f, false, true, false},
      // Distances and gold above 10000 are written in thousands.
      {GD::FLY_DISTANCE, 1, 15500, "Long Haul", "Kick the ball 50,000 m in total", "[15k/50k]", 0.31f, false, true,
       false},
      {GD::FLY_DISTANCE, 1, 9999, "Long Haul", "Kick the ball 50,000 m in total", "[9999/50k]", 0.2f, false, true,
       false},
      {GD::COLLECT_COINS, 2, 30000, "Treasurer", "Save up 25,000 gold", "[30k/25k]", 1.0f, true, false, false},
      // A target of one reads in words.
      {GD::OFFLINE_TIMES, 0, 0, "Welcome Back", "Collect your offline gold once", "[0/1]", 0.0f, false, true, false},
      {GD::OFFLINE_TIMES, 1, 2, "Regular Visitor", "Collect your offline gold 5 times", "[2/5]", 0.4f, false, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " state " + std::to_string(c.state) + " value " + std::to_string(c.value));
    SetProgress(c.kind, c.state, c.value);
    Open();
    MissionLineItem* line = Line(c.kind);
    ASSERT_TRUE(line);
    EXPECT_EQ(Text(line->NameLabel), c.name);
    EXPECT_EQ(Text(line->DescLabel), c.desc);
    EXPECT_EQ(Text(line->SliderLabel), c.figure);
    EXPECT_NEAR(line->Slider->Value(), c.bar, 0.01f);
    EXPECT_EQ(line->SliderSpFore->Enabled(), c.bar > 0.0f);
    EXPECT_EQ(Shown(line->ClaimBtnObj), c.claim);
    EXPECT_EQ(Shown(line->RewardObj), c.reward);
    EXPECT_EQ(Shown(line->CompleteFlag), c.done);
    screen->PopupHide(nullptr);
    Frames(30);
  }
}

TEST_F(MissionScreen, ARowThatLostATierShowsItsLastPlayableTierAsDone) {
  // Five tiers announced, two listed: after two claims the mission reads as done.
  MissionData shortRow;
  shortRow.ID = "900";
  shortRow.Name = "A#B#C#D#E";
  shortRow.Type = GD::DESTROY_CAR;
  shortRow.Desc = "Smash {0} cars";
  shortRow.Stars = 5;
  shortRow.Target = "1#2";
  shortRow.RewardValue = "10#20";
  SetProgress(GD::DESTROY_CAR, 2, 500);
  Open();
  MissionLineItem* line = Line(GD::DESTROY_CAR);
  ASSERT_TRUE(line);
  line->Reset(&shortRow);
  EXPECT_EQ(Text(line->NameLabel), "B");
  EXPECT_EQ(Text(line->DescLabel), "Smash 2 cars");
  EXPECT_EQ(Text(line->SliderLabel), "[2/2]");
  EXPECT_TRUE(Shown(line->CompleteFlag));
  EXPECT_FALSE(Shown(line->ClaimBtnObj));
  const int64_t gold = PPM::Gold();
  line->OnClickClaimBtn();
  EXPECT_EQ(PPM::Gold(), gold);
  EXPECT_EQ(PPM::GetMissionState(GD::DESTROY_CAR), 2);
}

TEST_F(MissionScreen, AClaimPaysTheTierStoresItAndMovesTheLineOn) {
  SetProgress(GD::HIT_BALL, 1, 60);
  PPM::SetGold(1000, "test");
  Open();
  events.clear();
  const int refreshes = upgrade->Count("UpdateUpgradeButtonState");
  Claim(GD::HIT_BALL);
  // Paid, stored and reported.
  EXPECT_EQ(PPM::Gold(), 1400);
  EXPECT_EQ(PPM::GetMissionState(GD::HIT_BALL), 2);
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 1);
  EXPECT_EQ(Count("gold", "source", "mission"), 1);
  EXPECT_EQ(Count("analytics", "name", "complete11"), 1);
  EXPECT_EQ(Count("analytics", "name", "completeAll"), 1);
  EXPECT_EQ(sound->Count("PlayGetGoldEffect"), 1);
  EXPECT_EQ(upgrade->Count("UpdateUpgradeButtonState"), refreshes + 1);
  // The line shows the next tier at once, without its claim button.
  MissionLineItem* line = Line(GD::HIT_BALL);
  EXPECT_EQ(Text(line->NameLabel), "Veteran");
  EXPECT_EQ(Text(line->SliderLabel), "[60/200]");
  EXPECT_FALSE(Shown(line->ClaimBtnObj));
  EXPECT_TRUE(Shown(line->RewardObj));
  // The star bar: one star of Mia's six.
  Frames(60);
  EXPECT_EQ(Text(screen->TargetSliderLabel), "1/6");
  EXPECT_NEAR(screen->TargetSlider->Value(), 1.0f / 6.0f, 0.01f);
}

TEST_F(MissionScreen, AClaimIsSavedToTheProfileFileAtOnce) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mission-claim-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(PlayerPrefs::Open(dir / "profile.db"));
  SetProgress(GD::PERFECT_TIMES, 0, 12);
  PlayerPrefs::Save();
  Open();
  Claim(GD::PERFECT_TIMES);
  EXPECT_FALSE(PlayerPrefs::IsDirty());  // stage, stars and gold went out together
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir / "profile.db"));
  EXPECT_EQ(PPM::GetMissionState(GD::PERFECT_TIMES), 1);
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 1);
  EXPECT_EQ(PPM::Gold(), 300 + 200);
  PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

TEST_F(MissionScreen, ADoubleTapPaysOnceEvenWhenTheNextTierIsDueToo) {
  // 60 kicks: tiers 1 (10) and 2 (50) are both reached.
  SetProgress(GD::HIT_BALL, 0, 60);
  PPM::SetGold(0, "test");
  Open();
  MissionLineItem* line = Line(GD::HIT_BALL);
  ui::UIEventListener* button = ui::UIEventListener::Get(*line->ClaimBtnObj.Get());
  button->OnClick();
  button->OnClick();  // the same frame
  Frames(6);          // a tenth of a second later
  if (Shown(line->ClaimBtnObj)) button->OnClick();
  EXPECT_EQ(PPM::Gold(), 150);
  EXPECT_EQ(PPM::GetMissionState(GD::HIT_BALL), 1);
  // Once the claimed tier has settled the next one can be claimed on purpose.
  Frames(40);
  ASSERT_TRUE(Shown(line->ClaimBtnObj));
  button->OnClick();
  EXPECT_EQ(PPM::Gold(), 150 + 400);
  EXPECT_EQ(PPM::GetMissionState(GD::HIT_BALL), 2);
}

TEST_F(MissionScreen, ALineClaimedBehindItsBackPaysNothing) {
  SetProgress(GD::HIT_BALL, 0, 60);
  Open();
  MissionLineItem* line = Line(GD::HIT_BALL);
  const int64_t gold = PPM::Gold();
  // The tier is claimed elsewhere; the line still shows it.
  ASSERT_TRUE(missions->CompleteMission(MissionManager::FindMission(GD::HIT_BALL), 1));
  line->OnClickClaimBtn();
  EXPECT_EQ(PPM::Gold(), gold);
  EXPECT_EQ(PPM::GetMissionState(GD::HIT_BALL), 1);
  EXPECT_EQ(PPM::GetTargetMissionVlue(), 1);
  EXPECT_EQ(Text(line->NameLabel), "Regular");  // and it has caught up
}

TEST_F(MissionScreen, TheStarBarAimsAtTheNextCharacter) {
  const struct {
    int stars;
    const char* name;
    const char* figure;
    float bar;
  } cases[] = {
      {0, "Mia", "0/6", 0.0f},
      {3, "Mia", "3/6", 0.5f},
      {6, "Bruno", "6/12", 0.5f},
      {59, "Stripes", "59/60", 59.0f / 60.0f},
      // Every character unlocked: the last one, the bar full.
      {70, "Stripes", "70/60", 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    PlayerPrefs::SetInt("TargetMissionValue", c.stars);
    Open();
    Frames(10);  // the bar's move has run its 0.6 s
    EXPECT_EQ(Text(screen->TargetNameLabel), c.name);
    EXPECT_EQ(Text(screen->TargetSliderLabel), c.figure);
    EXPECT_NEAR(screen->TargetSlider->Value(), c.bar, 0.01f);
    EXPECT_EQ(screen->TargetSliderFore->Enabled(), c.bar > 0.0f);
    screen->PopupHide(nullptr);
    Frames(30);
  }
}

TEST_F(MissionScreen, TheClaimThatReachesACharactersTargetUnlocksItWithACelebration) {
  PlayerPrefs::SetInt("TargetMissionValue", 5);
  SetProgress(GD::HIT_BALL, 0, 10);
  SetProgress(GD::PERFECT_TIMES, 0, 10);
  Open();
  ASSERT_EQ(Text(screen->TargetNameLabel), "Mia");
  Claim(GD::HIT_BALL);
  EXPECT_EQ(PPM::GetCharacterState("2"), 1);  // unlocked, not yet chosen
  EXPECT_TRUE(screen->IsCelebrating());
  EXPECT_EQ(sound->Count("PlayUnlockEffect"), 1);
  EXPECT_FALSE(manager->isBackListnerEnabled);
  Frames(20);
  EXPECT_EQ(Text(screen->EffectNameLabel), "Mia");
  Frames(60);  // the middle of the show: the bar has moved on to the next character
  EXPECT_EQ(Text(screen->TargetNameLabel), "Bruno");
  Frames(180);
  EXPECT_FALSE(screen->IsCelebrating());
  EXPECT_TRUE(manager->isBackListnerEnabled);
  EXPECT_FALSE(screen->Movetarget->ActiveSelf());
  EXPECT_EQ(Text(screen->TargetSliderLabel), "6/12");
  // The next claim is only a star on Bruno's bar.
  Claim(GD::PERFECT_TIMES);
  EXPECT_FALSE(screen->IsCelebrating());
  EXPECT_EQ(sound->Count("PlayUnlockEffect"), 1);
  EXPECT_EQ(PPM::GetCharacterState("3"), 0);
}

TEST_F(MissionScreen, NoCelebrationOneStarShortOrForACharacterAlreadyChosen) {
  PlayerPrefs::SetInt("TargetMissionValue", 4);
  SetProgress(GD::HIT_BALL, 0, 10);
  Open();
  Claim(GD::HIT_BALL);
  EXPECT_FALSE(screen->IsCelebrating());
  EXPECT_EQ(PPM::GetCharacterState("2"), 0);
  EXPECT_EQ(Text(screen->TargetSliderLabel), "5/6");
  screen->PopupHide(nullptr);
  Frames(30);
  // Mia chosen before her stars were in (a profile from elsewhere): the bar just moves on.
  PPM::SetCharacterState("2", 2);
  SetProgress(GD::PERFECT_TIMES, 0, 10);
  Open();
  Claim(GD::PERFECT_TIMES);
  EXPECT_FALSE(screen->IsCelebrating());
  EXPECT_EQ(Text(screen->TargetNameLabel), "Bruno");
}

TEST_F(MissionScreen, TheKickerCelebratesEveryClaim) {
  GameObject* kicker = content::BuildKicker();
  Frames(2);
  SetProgress(GD::HIT_BALL, 0, 10);
  Open();
  Claim(GD::HIT_BALL);
  Frames(3);
  auto* animation = kicker->GetComponent<Animation>();
  EXPECT_TRUE(animation->IsPlaying("Idle10") || animation->IsPlaying("Idle11"));
}

TEST_F(MissionScreen, TheBadgeShowsWhileSomeTierCanBeClaimed) {
  EXPECT_FALSE(Shown(screen->MissionRemindFlag));
  // A kick's counters reach a tier: the mission manager lights the badge.
  missions->UpdateMissionValue(GD::HIT_BALL, 10);
  missions->reset();
  EXPECT_TRUE(Shown(screen->MissionRemindFlag));
  missions->SaveMissionValue(GD::OFFLINE_TIMES, 1);
  Open();
  Claim(GD::HIT_BALL);
  EXPECT_TRUE(Shown(screen->MissionRemindFlag));  // the offline mission still waits
  Claim(GD::OFFLINE_TIMES);
  EXPECT_FALSE(Shown(screen->MissionRemindFlag));
}

TEST_F(MissionScreen, TheListPutsClaimableMissionsFirstAndFinishedOnesLastUntilReopened) {
  const auto& records = DataManager::GetMissionDataList();
  // Two claimable (kicks, cars), one finished (perfect kicks); the rest run.
  SetProgress(GD::DESTROY_CAR, 0, 10);
  SetProgress(GD::HIT_BALL, 0, 10);
  SetProgress(GD::PERFECT_TIMES, 5, 1000);
  Open();
  std::vector<int> shown;
  for (auto& ref : screen->LineItemLists)
    if (MissionLineItem* line = ref.Get(); line && line->gameObject().ActiveSelf())
      shown.push_back(line->curMissionData->Type);
  ASSERT_EQ(shown.size(), records.size());
  EXPECT_EQ(shown.front(), GD::HIT_BALL);  // table order within the group
  EXPECT_EQ(shown[1], GD::DESTROY_CAR);
  EXPECT_EQ(shown.back(), GD::PERFECT_TIMES);
  // A claim changes the line in place; the order is kept until the screen opens again.
  Claim(GD::HIT_BALL);
  EXPECT_EQ(screen->LineItemLists.front()->curMissionData->Type, GD::HIT_BALL);
  screen->PopupHide(nullptr);
  Frames(30);
  Open();
  EXPECT_EQ(screen->LineItemLists.front()->curMissionData->Type, GD::DESTROY_CAR);
  // Scripts find each claim button by its mission's kind.
  EXPECT_NE(GameObject::Find("claim13"), nullptr);
  EXPECT_EQ(GameObject::Find("claim11"), nullptr);  // waiting for 50 kicks: no button
}

TEST_F(MissionScreen, OpeningAndClosingByButtonCatcherAndBackKey) {
  ui::UIEventListener* entry = ui::UIEventListener::Get(*GameObject::Find("missionButton"));
  const int shows = upgrade->Count("SetPanelShow");
  entry->OnClick();
  Frames(30);
  EXPECT_TRUE(screen->isShowPopup);
  EXPECT_EQ(Count("screen", "name", "UI_Mission"), 1);
  EXPECT_TRUE(Shown(screen->BigbackButton));
  EXPECT_EQ(upgrade->Count("SetPanelHide"), 1);
  EXPECT_EQ(manager->BackStack.size(), 2u);
  // The other entry buttons make way.
  for (auto& slide : screen->otherEntryTweens) EXPECT_EQ(slide->Direction(), 1);
  ui::UIEventListener::Get(*GameObject::Find("missionBack"))->OnClick();
  Frames(30);
  EXPECT_FALSE(screen->isShowPopup);
  EXPECT_EQ(manager->BackStack.size(), 1u);
  EXPECT_FALSE(Shown(screen->BigbackButton));
  EXPECT_EQ(upgrade->Count("SetPanelShow"), shows + 1);
  // Closed, nothing inside can be found by a script.
  EXPECT_EQ(GameObject::Find("missionBack"), nullptr);

  entry->OnClick();
  Frames(30);
  ui::UIEventListener::Get(*screen->BigbackButton.Get())->OnClick();
  Frames(30);
  EXPECT_FALSE(screen->isShowPopup);

  entry->OnClick();
  Frames(30);
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(30);
  EXPECT_FALSE(screen->isShowPopup);
  EXPECT_EQ(manager->BackStack.size(), 1u);
  // Not while a kick runs.
  GameController::gameState = GameState::Run;
  entry->OnClick();
  Frames(2);
  EXPECT_FALSE(screen->isShowPopup);
}

}  // namespace
