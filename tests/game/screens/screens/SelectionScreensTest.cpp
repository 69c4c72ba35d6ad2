// The character and arrow screens over the game scene's parts that they drive: the controller,
// the camera rig, the kicker, the swing arrow and the interface, on a fresh in-memory profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/arrows/ArrowContent.h"
#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/anim/Animation.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ball/SwingController.h"
#include "game/character/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/presentation/CameraController.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/CharacterItem.h"
#include "game/screens/UIArrowItem.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Arrow.h"
#include "game/screens/UI_Character.h"
#include "game/shared/UIController.h"
#include "tests/game/screens/GameScreens.h"

using namespace engine;
using GD = GameDefine;
using PPM = PlayerPrefsManager;

namespace {

// Splits the preparation in two: SetUp leaves an empty profile and clean statics, then each test
// writes the stars, balls or choices it needs and calls Build. The scene reads the profile as it
// starts, so those values have to be in place first. The scene pointers are usable only after
// Build.
class Selection : public RuntimeTest {
 protected:
  UIManager* manager = nullptr;
  UI_Character* characters = nullptr;
  UI_Arrow* arrows = nullptr;
  CameraController* camera = nullptr;
  PlayerController* player = nullptr;
  Animation* animation = nullptr;
  SwingController* swing = nullptr;
  fakes::FakeGameSound* sound = nullptr;
  // Collects every event sent while the listener is attached; Analytics searches it.
  std::vector<nlohmann::json> events;
  int listener = -1;

  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();
    // The store is closed before it is wiped, so the test begins from an empty profile.
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // Past the first-run tutorial, which holds the game out of its normal state.
    screens_test::SkipTutorials();
    DataManager::Clear();
    DataManager::InitData();
    UIManager::ResetStatics();
    // Screen and game state are static and would otherwise carry over from the previous test.
    UIController::InitScreenSizeFlag = false;
    GameController::gameState = GameState::Normal;
    // The callback captures this fixture, so the handle is kept and TearDown must remove it before
    // the fixture goes away.
    listener = EventStream::OnEvent().Add([this](const nlohmann::json& e) { events.push_back(e); });
  }
  // Builds the scene on the profile as the test has set it.
  void Build() {
    sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
    fakes::Make<fakes::FakeUpgradePanel>("UI_Upgrade");
    {
      // The interface, the camera rig, the kicker and the swing arrow depend on one another, so
      // they are built inside a single scope, which closes before any frame runs.
      BuildScope scope;
      manager = screens_test::BuildGameScreens().manager;
      camera = content::BuildCameraRig(runtime->Scenes().ActiveScene())->GetComponent<CameraController>();
      GameObject* kicker = content::BuildKicker();
      player = kicker->GetComponent<PlayerController>();
      animation = kicker->GetComponent<Animation>();
      swing = content::BuildSwing()->GetComponent<SwingController>();
    }
    characters = manager->ui_character.Get();
    arrows = manager->ui_arrow.Get();
    Frames(3);
  }
  void TearDown() override {
    // Detached first, so nothing sent while the world is torn down is recorded. The statics are
    // cleared after the base class has finished with the scene.
    EventStream::OnEvent().Remove(listener);
    RuntimeTest::TearDown();
    UIManager::ResetStatics();
    DataManager::Clear();
  }

  // A new scene on an empty profile, for tables of cases.
  void Fresh() {
    // The first case finds no manager and uses the SetUp that already ran. Later cases tear down
    // and set up again, and the framework's own TearDown then ends the last case.
    if (manager) {
      TearDown();
      SetUp();
      manager = nullptr;
    }
  }
  // The index counts from 0 and must lie within the list; the cast only matches the container's
  // index type.
  CharacterItem* Character(int i) { return characters->ItemList[static_cast<std::size_t>(i)].Get(); }
  UIArrowItem* Arrow(int i) { return arrows->ItemList[static_cast<std::size_t>(i)].Get(); }
  void Open(UI_Popup* screen) {
    screen->PopupShow(nullptr);
    Frames(70);  // the panel in, the camera's swing done
  }
  void Close(UI_Popup* screen) {
    screen->PopupHide(nullptr);
    Frames(70);
  }
  std::string Skin() const { return player->CurSkinName; }
  static std::string Model(int i) { return GD::PlayerModelName[static_cast<std::size_t>(i)]; }
  // Counts the analytics events with exactly this title and value. The kind is compared first and
  // && stops there on a mismatch, so the other two keys are read only from analytics events, as a
  // const lookup needs the key to exist.
  int Analytics(const std::string& title, const std::string& value) const {
    int n = 0;
    for (const auto& e : events) n += e["kind"] == "analytics" && e["title"] == title && e["value"] == value;
    return n;
  }
  // The camera rests where it stood before any screen opened, in its normal view.
  void ExpectCameraAtRest() {
    // Position and pitch are compared with the start values the camera itself stored, within a
    // small tolerance for the tweens' rounding.
    EXPECT_TRUE(camera->IsNormalCamera());
    const Vec3 p = camera->transform().LocalPosition(), e = camera->transform().LocalEulerAngles();
    EXPECT_NEAR(glm::distance(p, camera->cameraStartPoint), 0.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;
    EXPECT_NEAR(e.x, camera->cameraStartEular.x, 1e-3f);
    // The remainder folds full turns away: 359.9995 becomes -0.0005 and counts as facing forward,
    // where a plain comparison with 0 would fail.
    EXPECT_NEAR(std::remainder(e.y, 360.0f), 0.0f, 1e-3f);
  }
};

TEST_F(Selection, ALockedCharacterIsShownOnTheKickerAndClosingBringsTheStoredOneBack) {
  Build();
  Open(characters);
  EXPECT_FALSE(camera->IsNormalCamera());
  EXPECT_FALSE(swing->ArrowParentObj->ActiveSelf());  // the kicker is on show, not the arrow
  Character(5)->OnClickItem();
  Frames(3);
  // What the kicker wears and what the profile stores are separate: the preview changes the skin
  // to 5 while the stored choice stays 0, and closing goes back to the stored one.
  EXPECT_EQ(Skin(), Model(5));
  EXPECT_TRUE(animation->IsPlaying("Idle12"));  // the showcase turn
  EXPECT_EQ(PPM::GetCurCharacter(), 0);
  EXPECT_EQ(characters->StateLabel->Text(), "Locked: 0/36 mission stars");
  Close(characters);
  EXPECT_EQ(Skin(), Model(0));
  EXPECT_EQ(PPM::GetCurCharacter(), 0);
  EXPECT_TRUE(swing->ArrowParentObj->ActiveSelf());
  ExpectCameraAtRest();
}

// Indices count from 0 but the state keys from 1, so Character(2) is stored under "3". A state of
// 1 means unlocked and not yet chosen, 2 means owned.
TEST_F(Selection, OnlyAnOwnedCharacterIsKeptAndTheFirstChoiceOfANewOneCounts) {
  PlayerPrefs::SetInt("TargetMissionValue", 14);  // Mia (6) and Bruno (12) in, Kage (20) not
  // Makes Character(1) owned beforehand, so choosing it must not count towards the mission.
  PPM::SetCharacterState("2", 2);
  Build();
  EXPECT_EQ(PPM::GetCharacterState("3"), 1);  // unlocked on the screen's first frame
  Open(characters);
  Character(1)->OnClickItem();  // owned: kept
  EXPECT_EQ(PPM::GetCurCharacter(), 1);
  EXPECT_EQ(PPM::GetMissionValue(GD::UNLOCK_CHARACTER), 0);
  Character(2)->OnClickItem();  // new: owned now, kept, counted and reported
  EXPECT_EQ(PPM::GetCurCharacter(), 2);
  EXPECT_EQ(PPM::GetCharacterState("3"), 2);
  EXPECT_FALSE(Character(2)->NewFlag->ActiveSelf());
  EXPECT_EQ(PPM::GetMissionValue(GD::UNLOCK_CHARACTER), 1);
  EXPECT_EQ(Analytics("Character", "3"), 1);
  Character(3)->OnClickItem();  // locked: shown only
  EXPECT_EQ(Skin(), Model(3));
  EXPECT_EQ(PPM::GetCurCharacter(), 2);
  // The entry on show again does nothing, not even the button's sound.
  const int clicks = sound->Count("PlayButtonEffect");
  Character(3)->OnClickItem();
  EXPECT_EQ(sound->Count("PlayButtonEffect"), clicks);
  Close(characters);
  // The locked character 3 was the last one shown, yet closing returns to 2, the last one kept.
  EXPECT_EQ(Skin(), Model(2));
}

TEST_F(Selection, CharacterCellsShowTheirTargetsAtTheThresholds) {
  // One star below Character(1)'s target of 6, exactly on it, and one above. Below it the label
  // shows progress as "5/6"; from 6 on it shows the target alone, so 7 stars still read "6".
  const struct {
    int stars;
    const char* label;
    bool locked;
    bool isNew;
  } cases[] = {{5, "5/6", true, false}, {6, "6", false, true}, {7, "6", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    Fresh();
    PlayerPrefs::SetInt("TargetMissionValue", c.stars);
    Build();
    Open(characters);
    CharacterItem* mia = Character(1);
    EXPECT_EQ(mia->targetLabel->Text(), c.label);
    EXPECT_EQ(mia->IsLocked(), c.locked);
    EXPECT_EQ(mia->NewFlag->ActiveSelf(), c.isNew);
    const Vec4 yellow(CharacterItem::kAheadR, CharacterItem::kAheadG, CharacterItem::kAheadB, 1.0f);
    // Compares two truth values: the label must be yellow while the character is locked and must
    // not be yellow afterwards.
    EXPECT_EQ(mia->targetLabel->color == yellow, c.locked);
    // The first character has no target to show and is always owned.
    EXPECT_FALSE(Character(0)->RightBg->ActiveSelf());
    EXPECT_FALSE(Character(0)->IsLocked());
    // The stored choice carries the selected background, and here that is the first character.
    EXPECT_EQ(Character(0)->BgSp->SpriteName(), "ball_select");
    EXPECT_EQ(mia->BgSp->SpriteName(), "ball_bg");
    Close(characters);
  }
}

TEST_F(Selection, ArrowsUnlockByTheHighestBallAndOnlyAnUnlockedOneIsKept) {
  // Ball 9 lies past arrow 3's level 8 but short of what arrow 4 needs.
  PPM::SetHasBall(9, true);  // arrows 0 to 3 (levels 0, 3, 5, 8)
  Build();
  Open(arrows);
  EXPECT_TRUE(swing->ArrowParentObj->ActiveSelf());  // the preview shows on it
  const bool locked[] = {false, false, false, false, true, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Arrow(i)->IsLocked(), locked[i]) << i;
  EXPECT_EQ(Arrow(2)->targetLabel->Text(), "Level 5");
  EXPECT_FALSE(Arrow(0)->RightBg->ActiveSelf());
  EXPECT_TRUE(Arrow(2)->NewFlag->ActiveSelf());
  Arrow(2)->OnClickItem();  // new: seen, kept at once, reported
  EXPECT_EQ(PPM::GetCurArrow(), 2);
  EXPECT_FALSE(PPM::IsNewArrow(2));
  EXPECT_EQ(Analytics("Arrow", "2"), 1);
  EXPECT_EQ(swing->CurArrowIndex, 2);
  Arrow(5)->OnClickItem();  // locked: shown only
  EXPECT_EQ(swing->CurArrowIndex, 5);
  EXPECT_EQ(PPM::GetCurArrow(), 2);
  // Previewing a locked arrow does not mark it as seen, so it can still be announced as new once
  // it unlocks.
  EXPECT_TRUE(PPM::IsNewArrow(5));
  Close(arrows);
  EXPECT_EQ(swing->CurArrowIndex, 2);
  ExpectCameraAtRest();
}

TEST_F(Selection, ArrowThresholdsAtTheirBall) {
  // Each row names a ball and the first arrow still locked with it. Arrow 2 needs level 5: ball 4
  // leaves it locked, so the first locked is 2, while ball 5 opens it and moves that to 3. With
  // ball 17 the value is 6, one past the last arrow, so none is locked.
  const struct {
    int ball;
    int firstLocked;
  } cases[] = {{1, 1}, {3, 2}, {4, 2}, {5, 3}, {17, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ball);
    Fresh();
    PPM::SetHasBall(c.ball, true);
    Build();
    Open(arrows);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Arrow(i)->IsLocked(), i >= c.firstLocked) << i;
    Close(arrows);
  }
}

TEST_F(Selection, TheRemindersShowWhileAnUnlockedEntryWasNeverChosen) {
  Build();
  EXPECT_FALSE(characters->CharacterRemindFlag->ActiveSelf());
  EXPECT_FALSE(arrows->ArrowRemindFlag->ActiveSelf());  // arrow 0 is never new
  // Stars claimed and a ball unlocked elsewhere: the dots follow within a frame.
  PPM::SetTargetMissionValue(6);
  PPM::SetHasBall(3, true);
  Frames(1);
  EXPECT_TRUE(characters->CharacterRemindFlag->ActiveSelf());
  EXPECT_EQ(PPM::GetCharacterState("2"), 1);
  EXPECT_TRUE(arrows->ArrowRemindFlag->ActiveSelf());
  Open(characters);
  // With 6 stars this is the only new character, the next target being 12, so choosing it puts the
  // reminder out at once, without waiting for a frame.
  Character(1)->OnClickItem();
  EXPECT_FALSE(characters->CharacterRemindFlag->ActiveSelf());
  Close(characters);
  Open(arrows);
  // Ball 3 opens arrow 1 alone, so no other new arrow keeps the dot alight.
  Arrow(1)->OnClickItem();
  EXPECT_FALSE(arrows->ArrowRemindFlag->ActiveSelf());
}

TEST_F(Selection, ChoicesOutOfRangeInTheProfileUseTheFirstEntryWithOneLogLine) {
  // Written straight into the store, as a damaged profile would hold them, before the scene reads
  // them.
  PlayerPrefs::SetInt("CurCharacter", 42);
  PlayerPrefs::SetInt("CurrentArrow", -3);
  PlayerPrefs::SetInt("CharacterState3", 9);
  // Capturing starts before Build, because the bad values are already read while the scene starts.
  LogCapture log;
  Build();
  EXPECT_EQ(Skin(), Model(0));
  EXPECT_EQ(swing->CurArrowIndex, 0);
  EXPECT_EQ(PPM::GetCurCharacter(), 0);
  EXPECT_EQ(PPM::GetCurArrow(), 0);
  EXPECT_EQ(PPM::GetCharacterState("3"), 0);
  // The counts come after the getters above have read the values again, so repeated reads must not
  // repeat the line.
  EXPECT_EQ(log.Count("CurCharacter 42 is out of range"), 1);
  EXPECT_EQ(log.Count("CurrentArrow -3 is out of range"), 1);
  EXPECT_EQ(log.Count("CharacterState3 9 is out of range"), 1);
}

TEST_F(Selection, ClosingMidSwingOrMidPreviewLeavesCameraKickerAndArrowAsBefore) {
  Build();
  // The kicker's own pose is noted before any screen opens, since the showcase turns him and
  // closing has to undo that.
  const Vec3 standsAt = player->transform().Position(), faces = player->transform().EulerAngles();
  characters->PopupShow(nullptr);
  Frames(20);  // a third of the camera's swing
  Character(4)->OnClickItem();
  Frames(5);  // the showcase has begun
  // Closed while the opening movement is still running, so the way back starts from a position in
  // between and not from the end of the swing.
  characters->PopupHide(nullptr);
  Frames(80);
  ExpectCameraAtRest();
  EXPECT_EQ(Skin(), Model(0));
  EXPECT_FALSE(animation->IsPlaying("Idle12"));
  EXPECT_TRUE(animation->IsPlaying("Idle"));
  EXPECT_NEAR(glm::distance(player->transform().Position(), standsAt), 0.0f, 1e-4f);
  // Angles are compared by the remainder of their difference, so 359.9995 against 0 counts as
  // equal.
  EXPECT_NEAR(std::remainder(player->transform().EulerAngles().y - faces.y, 360.0f), 0.0f, 1e-3f);
  EXPECT_TRUE(swing->ArrowParentObj->ActiveSelf());

  arrows->PopupShow(nullptr);
  Frames(10);  // part of the tip down
  Arrow(4)->OnClickItem();
  // Closed with no frame in between, so the preview of arrow 4 has to be undone right after it was
  // asked for.
  arrows->PopupHide(nullptr);
  Frames(40);
  ExpectCameraAtRest();
  EXPECT_EQ(swing->CurArrowIndex, 0);
}

TEST_F(Selection, ScriptsFindTheCellsByTheirNamesOnlyWhileTheScreenIsOpen) {
  Build();
  // The cells already exist after Build, but lookup by name does not find them while their screen
  // is closed.
  EXPECT_EQ(GameObject::Find("character3"), nullptr);
  Open(characters);
  for (int i = 0; i < 8; ++i) EXPECT_NE(GameObject::Find("character" + std::to_string(i)), nullptr) << i;
  EXPECT_NE(GameObject::Find("characterBack"), nullptr);
  ui::UIEventListener::Get(*GameObject::Find("characterBack"))->OnClick();
  Frames(40);
  EXPECT_FALSE(characters->isShowPopup);
  ui::UIEventListener::Get(*GameObject::Find("arrowButton"))->OnClick();
  Frames(40);
  EXPECT_TRUE(arrows->isShowPopup);
  for (int i = 0; i < 6; ++i) EXPECT_NE(GameObject::Find("arrow" + std::to_string(i)), nullptr) << i;
  // The arrow screen is left by the back key, the character screen above by its button; both ways
  // must clear isShowPopup.
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(40);
  EXPECT_FALSE(arrows->isShowPopup);
}

}  // namespace
