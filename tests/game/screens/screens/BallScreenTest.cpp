// The ball collection and its reward cup, in the game scene's interface on an in-memory profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITweens.h"
#include "game/flow/BallScreen.h"
#include "game/flow/GameController.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/Economy.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/BallPictures.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Ball.h"
#include "game/screens/UI_RewardCup.h"
#include "game/screens/UI_Setting.h"
#include "game/shared/UIController.h"
#include "tests/game/screens/GameScreens.h"

using namespace engine;

namespace {

constexpr int kFps = 60;

// The game scene's controller and interface on a fresh profile that `Prepare` fills before the
// screens are made, with fake effects, and the events and chosen balls recorded.
class Collection : public RuntimeTest {
 protected:
  // These pointers are null until Build has run, so a test prepares the profile first, then
  // builds, and only then touches the screens.
  GameController* gc = nullptr;
  UIManager* manager = nullptr;
  UI_Ball* balls = nullptr;
  UI_RewardCup* cup = nullptr;
  fakes::FakeEffects* fx = nullptr;
  // Ball ids in the order OnBallChanged reported them, whether a touch or a celebration chose the
  // ball.
  std::vector<int> chosen;
  std::vector<nlohmann::json> events;
  int eventHandler = 0;

  // Preferences, the screens' statics and the game state outlive a single test, so each is put
  // back here. The event handler is added last, which keeps events raised by this preparation out
  // of the record.
  void SetUp() override {
    RuntimeTest::SetUp();
    content::RegisterAll();
    runtime->GetInput().SetScreenSize({480, 800});
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // Past the first-run tutorial, which holds the game out of its normal state.
    screens_test::SkipTutorials();
    UIManager::ResetStatics();
    UIController::InitScreenSizeFlag = false;
    GameController::gameState = GameState::Normal;
    eventHandler = EventStream::OnEvent().Add([this](const nlohmann::json& e) { events.push_back(e); });
  }
  void TearDown() override {
    // The handler captures this fixture, while the event stream is shared by all tests: left in
    // place, it would write into a destroyed object. Removing it first also keeps events of the
    // teardown out.
    EventStream::OnEvent().Remove(eventHandler);
    RuntimeTest::TearDown();
    UIManager::ResetStatics();
  }
  // Builds the scene on the profile as it stands (a first run stores ball 1 and 300 gold).
  void Build() {
    const screens_test::GameScreens made = screens_test::BuildGameScreens();
    gc = made.controller;
    manager = made.manager;
    fx = fakes::Make<fakes::FakeEffects>("Effects");
    balls = manager->ui_Ball.Get();
    ASSERT_TRUE(balls);
    cup = balls->ui_RewardCup.Get();
    balls->OnBallChanged.Add([this](int id) { chosen.push_back(id); });
    // Lets the new objects run their first frames before a test looks at them.
    Frames(2);
  }
  // A veteran: a record and the balls up to `highest`, ball `current` in play.
  void Veteran(int record, int highest, int current) {
    // Marks the first run as done, so that building the scene doesn't store the first-run values
    // over the ones set here. The method writes preferences only, so it can also be called after
    // Build to change what the running screens read next.
    PlayerPrefsManager::SetHasInit(true);
    PlayerPrefsManager::SetMaxDistance(record);
    PlayerPrefs::SetInt("HasBallMaxID", highest);
    PlayerPrefsManager::SetCurBall(current);
  }
  GameObject* Named(const std::string& name) { return GameObject::Find(name); }
  void Click(const std::string& name) {
    GameObject* button = Named(name);
    ASSERT_TRUE(button) << name;
    // Calls the button's listener directly, past the input and the search for what lies under the
    // finger. It therefore reaches buttons that are covered, and shows whether a handler refuses
    // by itself. Use Tap where it matters which object gets the touch.
    ui::UIEventListener::Get(*button)->OnClick();
  }
  // A tap where a script's `click` would land, through the input like a finger's.
  void Tap(const std::string& name) {
    const auto point = ui::FindClickPoint(name);
    ASSERT_TRUE(point) << name;
    const Vec2 pixels = runtime->GetInput().VirtualToPixels(*point);
    // Press and release are fed in separate frames, each followed by an update, as a real touch
    // would arrive.
    runtime->GetInput().Feed({InputEvent::Kind::PointerDown, pixels});
    Frames(1);
    runtime->GetInput().Feed({InputEvent::Kind::PointerUp, pixels});
    Frames(1);
  }
  // The added half rounds to the nearest frame: 4.8 s gives 288 frames even if the float product
  // falls slightly short of 288.
  void Seconds(float s) { Frames(static_cast<int>(s * kFps + 0.5f)); }
  // Waits out the slide of the card, during which touches on the balls are ignored, and checks
  // that it has ended. The ball button works only in the Normal game state.
  void Open() {
    Click("ballButton");
    Seconds(1.0f);
    ASSERT_TRUE(balls->isShowPopup);
    ASSERT_FALSE(balls->IsSliding());
  }
  // Ball ids start at 1 and the screen's lists at 0. An id of 0 would turn into a huge index, so
  // callers pass 1 to 70.
  bool Locked(int id) { return balls->LockSprites[static_cast<size_t>(id - 1)]->gameObject().ActiveSelf(); }
  std::string Tile(int id) { return balls->backSprites[static_cast<size_t>(id - 1)]->SpriteName(); }
  std::vector<int> Unlocks() {
    std::vector<int> ids;
    for (const auto& e : events)
      if (e["kind"] == "unlock") ids.push_back(e["ball"].get<int>());
    return ids;
  }
  int ScreenEvents(bool shown) {
    int n = 0;
    for (const auto& e : events)
      if (e["kind"] == "screen" && e["name"] == "UI_Ball" && e["shown"] == shown) ++n;
    return n;
  }
  // The controller's hand-over after a kick: queue the balls the record reached, unlock them.
  void HandOver() {
    // The record must reach at least one ball above the highest stored one, otherwise the helper
    // stops here. A record of 400 with ball 1 stored queues ball 2; a record of 2600 queues balls
    // 2 to 5.
    ASSERT_TRUE(gc->CheckCanUnlock());
    gc->UnlockBall();
  }
};

TEST_F(Collection, TheGridOfAProfileWithTwelveBalls) {
  Veteran(9000, 12, 5);
  Build();
  EXPECT_EQ(engine::Service<BallScreen>(), static_cast<BallScreen*>(balls));
  ASSERT_EQ(balls->golfCounts, 70);
  EXPECT_EQ(balls->MaxPlayerLevel, 12);
  EXPECT_EQ(balls->countLabel->Text(), "12 / 70");
  DataCalManager& calc = DataCalManager::Instance();
  for (int id = 1; id <= 70; ++id) {
    SCOPED_TRACE(id);
    engine::Transform* found = balls->grid->transform().Find("ball" + std::to_string(id));
    ASSERT_TRUE(found);
    GameObject* button = &found->gameObject();
    EXPECT_EQ(UI_Ball::BallIdOf(*button), id);
    EXPECT_EQ(balls->LevelLable[static_cast<size_t>(id - 1)]->Text(), "Level " + std::to_string(id));
    // Ball 12 is the last one open and ball 13 the first one locked. The distance label, the grey
    // level text and the lock all change at that same border.
    EXPECT_EQ(Locked(id), id > 12);
    EXPECT_EQ(balls->distanceLabelObjs[static_cast<size_t>(id - 1)]->ActiveSelf(), id > 12);
    auto* distance = balls->distanceLabelObjs[static_cast<size_t>(id - 1)]->GetComponent<ui::UILabel>();
    EXPECT_EQ(distance->Text(), calc.GetName(id));
    EXPECT_EQ(Tile(id), id == 5 ? "ball_select" : "ball_bg");
    const Vec4 level = balls->LevelLable[static_cast<size_t>(id - 1)]->color;
    EXPECT_EQ(level, id <= 12 ? Vec4(1.0f) : UI_Ball::LOCKED_LABEL_COLOR);
  }
  EXPECT_EQ(BallPictures::PictureName(1), "tuBiao_1");
  EXPECT_EQ(BallPictures::PictureName(70), "tuBiao_70");
  // Headless: the pictures are named at once (there is nothing to draw them with).
  EXPECT_TRUE(balls->HasPictures());
  EXPECT_EQ(balls->golfSprites[11]->SpriteName(), "tuBiao_12");
  // Closed: the catcher and the card are away.
  EXPECT_FALSE(balls->backButton->ActiveSelf());
  EXPECT_FALSE(balls->gridTrans->ActiveSelf());
}

TEST_F(Collection, SelectingPlaysTheBallAndTouchingItAgainCloses) {
  Veteran(2000, 11, 5);
  Build();
  // The scene has back handlers of its own, so the tests compare with the number found before
  // opening: one more while the screen is open, the same again once it is closed.
  const size_t handlers = manager->BackStack.size();
  Click("ballButton");
  Frames(3);
  ASSERT_TRUE(balls->IsSliding());
  Click("ball3");  // while the card slides in: nothing
  EXPECT_TRUE(chosen.empty());
  Seconds(1.0f);
  EXPECT_EQ(ScreenEvents(true), 1);
  EXPECT_EQ(manager->BackStack.size(), handlers + 1);
  EXPECT_TRUE(balls->gridTrans->ActiveSelf());

  Tap("ball3");
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 3);
  EXPECT_EQ(chosen, std::vector<int>{3});
  EXPECT_EQ(Tile(3), "ball_select");
  EXPECT_EQ(Tile(5), "ball_bg");
  EXPECT_TRUE(balls->isShowPopup) << "choosing another ball keeps the screen open";

  Tap("ball12");  // locked
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 3);
  EXPECT_EQ(chosen.size(), 1u);
  Tap("card/title");  // the card around the buttons
  EXPECT_TRUE(balls->isShowPopup);

  Tap("ball3");  // the selected one: close
  EXPECT_FALSE(balls->isShowPopup);
  EXPECT_EQ(manager->BackStack.size(), handlers) << "the screen's back handler went with it";
  Seconds(1.0f);
  EXPECT_FALSE(balls->gridTrans->ActiveSelf());
  EXPECT_EQ(ScreenEvents(false), 1);
  EXPECT_EQ(chosen.size(), 1u);
}

// Closes the screen by the back key, by the back button and by the shade. Each way must take off
// exactly the one handler that opening added; removing it twice would leave fewer than at the
// start.
TEST_F(Collection, TheBackKeyAndTheShadeCloseItOnce) {
  Veteran(9000, 12, 1);
  Build();
  const size_t handlers = manager->BackStack.size();
  Open();
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(2);
  EXPECT_FALSE(balls->isShowPopup);
  EXPECT_EQ(manager->BackStack.size(), handlers);
  Seconds(1.0f);
  Open();
  Click("backButton");
  EXPECT_FALSE(balls->isShowPopup);
  EXPECT_EQ(manager->BackStack.size(), handlers);
  Seconds(1.0f);
  Open();
  Click("ballBack");
  EXPECT_FALSE(balls->isShowPopup);
  EXPECT_EQ(manager->BackStack.size(), handlers);
}

// The menu bar comes in with the collection: its gear opens the settings over it, and a tap on
// the gear's spot is not a tap on the shade.
TEST_F(Collection, TheGearOpensTheSettingsOverTheOpenCollection) {
  Veteran(9000, 12, 1);
  Build();
  Open();
  // Has to be a Tap: a Click would call the gear's listener directly and could not show whether
  // the shade lies over it.
  Tap("settingObj");
  Seconds(0.5f);
  EXPECT_TRUE(balls->isShowPopup) << "the shade took the tap";
  ASSERT_TRUE(manager->ui_Setting.Get());
  EXPECT_TRUE(manager->ui_Setting->IsShowing());
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});  // closes the settings only
  Seconds(0.5f);
  EXPECT_TRUE(balls->isShowPopup);
}

TEST_F(Collection, TheToggleWaitsForTheKickToEnd) {
  Veteran(9000, 12, 1);
  Build();
  GameController::gameState = GameState::Run;
  Click("ballButton");
  Frames(2);
  EXPECT_FALSE(balls->isShowPopup);
  GameController::gameState = GameState::Normal;
  Click("ballButton");
  EXPECT_TRUE(balls->isShowPopup);
}

TEST_F(Collection, OpeningScrollsTheSelectedBallIntoView) {
  // The expected values agree with rows of four balls and 16 row steps over a range of 1850. Ball
  // 37 has nine full rows above it: 9 / 16 = 0.5625, and 0.5625 × 1850 = 1040.625. Ball 70 has 17
  // rows above it, which gives 1.0625 for the bar, while the offset stops at 1850.
  struct Case {
    int id;
    float offset;
    float bar;  // as SetScrollViewPos asks; the bar caps it at 1
  } cases[] = {{1, 0.0f, 0.0f}, {4, 0.0f, 0.0f}, {37, 1040.625f, 0.5625f}, {66, 1850.0f, 1.0f}, {70, 1850.0f, 1.0625f}};
  Veteran(1000000, 70, 1);
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_FLOAT_EQ(UI_Ball::ScrollOffsetFor(c.id, 70), c.offset);
    EXPECT_FLOAT_EQ(UI_Ball::ScrollBarValueFor(c.id, 70), c.bar);
    // Opening reads the ball in play to decide where to scroll, so it is set before Open.
    PlayerPrefsManager::SetCurBall(c.id);
    Open();
    EXPECT_NEAR(balls->ScrollOffset(), c.offset, 0.01f);
    EXPECT_NEAR(balls->scrollbar->Value(), std::min(c.bar, 1.0f), 0.001f);
    Click("ball" + std::to_string(c.id));  // the selected ball: closes
    Seconds(1.0f);
  }
  // The layout gives the grid exactly the screen's scroll range: at the end, the content's
  // bottom meets the view's.
  PlayerPrefsManager::SetCurBall(70);
  Open();
  EXPECT_EQ(balls->scrollView->RestrictOffset(), Vec2(0.0f));
  balls->scrollView->MoveContent({0.0f, 1.0f});
  // One unit past the end asks for a correction of exactly one unit back, so the end position had
  // no slack left.
  EXPECT_NEAR(balls->scrollView->RestrictOffset().y, -1.0f, 0.01f);
}

TEST_F(Collection, DraggingOverTheButtonsScrollsWithoutChoosing) {
  Veteran(9000, 12, 1);
  Build();
  Open();
  Input& input = runtime->GetInput();
  // Down on a button of the second row, then up the screen over 15 frames.
  Vec2 at(240.0f, 560.0f);
  input.Feed({InputEvent::Kind::PointerDown, at});
  Frames(1);
  // One move per frame, 15 × 20 = 300 pixels in a quarter of a second, so that the list has speed
  // when the finger lifts. The check on the released offset leaves 50 of the 300 as tolerance.
  for (int i = 0; i < 15; ++i) {
    at.y -= 20.0f;
    input.Feed({InputEvent::Kind::PointerMove, at});
    Frames(1);
  }
  input.Feed({InputEvent::Kind::PointerUp, at});
  Frames(1);
  const float released = balls->ScrollOffset();
  EXPECT_GT(released, 250.0f);
  Seconds(1.0f);
  EXPECT_GT(balls->ScrollOffset(), released + 20.0f) << "the list keeps going after the release";
  EXPECT_GT(balls->scrollbar->Value(), 0.0f);
  EXPECT_TRUE(chosen.empty()) << "a scroll is not a click";
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 1);
}

TEST_F(Collection, SilentUnlocksAndTheCelebrationOfTheLast) {
  Veteran(2600, 1, 1);
  Build();
  HandOver();  // balls 2-5
  // 2, 3 and 4 are stored at once; 5 waits for its panel.
  EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 4);
  EXPECT_EQ(Unlocks(), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(balls->isForceLockState);
  EXPECT_TRUE(balls->isShowPopup);
  EXPECT_FALSE(manager->isBackListnerEnabled);
  EXPECT_FALSE(Locked(5)) << "its lock is off from the start";
  EXPECT_EQ(balls->golfSprites[4]->color, UI_Ball::LOCKED_PICTURE_COLOR) << "still grey while the card slides";
  EXPECT_EQ(ScreenEvents(true), 1);

  Seconds(0.5f);  // the card is in place
  EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 5);
  EXPECT_EQ(Unlocks(), (std::vector<int>{2, 3, 4, 5})) << "one event per ball";
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 5);
  EXPECT_EQ(chosen, std::vector<int>{5});
  EXPECT_EQ(Tile(5), "ball_select");
  EXPECT_EQ(fx->Count("ShowFireworks"), 1);
  EXPECT_EQ(balls->countLabel->Text(), "5 / 70");
  Seconds(0.6f);
  EXPECT_EQ(balls->golfSprites[4]->color, Vec4(1.0f)) << "its colours came in";
  EXPECT_TRUE(cup->willShowLevelUpEffect);
  EXPECT_EQ(fx->Count("RotateFxShow"), 1);

  // The cup rolls 1 → 5 (three plain steps, one bounce), then both bonuses.
  Seconds(3.0f);
  // Moving to the middle takes 0.7 s, the three plain steps 0.5 s each and the bounce 0.8 s,
  // together 3.0 s. The cup has therefore reached 5 by now, while the two bonuses are still to
  // roll.
  EXPECT_EQ(cup->curNum, 5);
  EXPECT_EQ(fx->Count("ColorRibbonShow"), 1);
  EXPECT_TRUE(balls->isForceLockState) << "the bonuses still roll";
  Seconds(2.5f);
  EXPECT_FALSE(cup->willShowLevelUpEffect);
  EXPECT_FALSE(balls->isForceLockState);
  EXPECT_TRUE(manager->isBackListnerEnabled);
  EXPECT_TRUE(balls->isForceBackFlag);
  // The cup swaps between two labels as it rolls, and isCurLabel_0 tells which of them holds the
  // current number.
  const std::string shown = (cup->isCurLabel_0 ? cup->label_0 : cup->label_1)->Text();
  EXPECT_EQ(shown, "5");
  EXPECT_EQ(cup->speedCounter->Value(), UI_RewardCup::SpeedPercent(5));
  EXPECT_EQ(cup->currencyCounter->Value(), UI_RewardCup::CurrencyPercent(5));
  EXPECT_FALSE(cup->backTweenAlpha->gameObject().ActiveSelf());
}

TEST_F(Collection, AfterTheCelebrationTheScreenClosesByItselfUnlessTheBallIsTouched) {
  Veteran(400, 1, 1);
  Build();
  const size_t handlers = manager->BackStack.size();
  HandOver();  // ball 2
  Seconds(0.5f);
  ASSERT_EQ(PlayerPrefsManager::GetBallMaxID(), 2);
  // The show: into the middle, one bounce step, the bonuses, back to the corner.
  for (int frame = 0; frame < 6 * kFps && balls->isForceLockState; ++frame) Frames(1);
  ASSERT_FALSE(balls->isForceLockState);
  // The two waits stand on either side of the five seconds: still open at 4.8 s, closed at 5.2 s.
  Seconds(4.8f);
  EXPECT_TRUE(balls->isShowPopup);
  Seconds(0.4f);
  EXPECT_FALSE(balls->isShowPopup) << "five seconds after the show";
  EXPECT_EQ(manager->BackStack.size(), handlers);
  EXPECT_TRUE(manager->isBackListnerEnabled);

  // Touching a ball stops the countdown.
  Veteran(600, 2, 2);
  HandOver();  // ball 3
  for (int frame = 0; frame < 8 * kFps && balls->isForceLockState; ++frame) Frames(1);
  ASSERT_FALSE(balls->isForceLockState);
  Seconds(1.0f);
  Click("ball1");
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 1);
  // With the second before the touch this makes seven, well past the five after which an untouched
  // screen closes.
  Seconds(6.0f);
  EXPECT_TRUE(balls->isShowPopup);
  EXPECT_FALSE(balls->isForceBackFlag);
}

TEST_F(Collection, TapsDuringTheCelebrationDoNothing) {
  Veteran(2600, 1, 1);
  Build();
  const size_t handlers = manager->BackStack.size();
  HandOver();
  // Balls 2 to 4 were stored at once by the hand-over, so ball 3 is already unlocked: the sliding
  // card is what refuses the click, not a lock.
  Click("ball3");  // while the card slides in
  EXPECT_TRUE(chosen.empty());
  Seconds(1.5f);  // the cup is rolling
  ASSERT_TRUE(balls->isForceLockState);
  // The clicks go straight to the listeners, so each handler has to refuse by itself while the
  // celebration holds the screen. The back key is tried through the input as well.
  for (const char* name : {"ball1", "ball3", "ball5", "backButton", "ballBack"}) Click(name);
  runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
  Frames(2);
  EXPECT_TRUE(balls->isShowPopup);
  EXPECT_EQ(chosen, std::vector<int>{5}) << "only the celebration's own selection";
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 5);
  EXPECT_EQ(manager->BackStack.size(), handlers + 1);
  // The roll runs to its end and the lock lifts as usual.
  for (int frame = 0; frame < 8 * kFps && balls->isForceLockState; ++frame) Frames(1);
  EXPECT_FALSE(balls->isForceLockState);
  EXPECT_EQ(cup->curNum, 5);
}

TEST_F(Collection, TheResetFadeLeavesTheBackKeyOffWhileACelebrationRuns) {
  Veteran(400, 1, 1);
  Build();
  GameController::gameState = GameState::Run;
  gc->ResetIfIsThisRun();  // the fade, the reset, then the unlock
  // The reset opens the collection only after its fade, so the test steps until the screen shows
  // and gives up after five seconds.
  for (int frame = 0; frame < 5 * kFps && !balls->isShowPopup; ++frame) Frames(1);
  ASSERT_TRUE(balls->isForceLockState);
  // Two more frames let the end of the fade run. It must not turn the back key on again while the
  // celebration keeps it off.
  Frames(2);
  EXPECT_FALSE(Named("board") && Named("board")->ActiveSelf()) << "the fade is over";
  EXPECT_FALSE(manager->isBackListnerEnabled);
}

TEST_F(Collection, AnUnlockWhileTheScreenIsOpenCelebratesInPlace) {
  Veteran(400, 1, 1);
  Build();
  const size_t handlers = manager->BackStack.size();
  Open();
  HandOver();  // ball 2, the panel is already in place
  // No waiting is needed here: with the card already in place the celebration starts within the
  // hand-over, while a closed screen first has to slide in.
  EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 2);
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 2);
  EXPECT_EQ(manager->BackStack.size(), handlers + 1) << "no second back handler";
  for (int frame = 0; frame < 8 * kFps && balls->isForceLockState; ++frame) Frames(1);
  EXPECT_FALSE(balls->isForceLockState);
}

TEST_F(Collection, ABallBeyondTheCollectionClosesAfterTheShowOnceTheLastWasSeen) {
  // Ball 71 has an unlock distance too; the collection ends at 70.
  const int record = DataCalManager::Instance().GetUnloclDis(71);
  Veteran(record, 70, 70);
  PlayerPrefsManager::SetHasLastBallClick(true);
  Build();
  HandOver();
  Seconds(1.0f);
  EXPECT_TRUE(balls->isShowPopup) << "never in the middle of the roll";
  EXPECT_EQ(PlayerPrefsManager::GetBallMaxID(), 71);
  // The highest ball is stored as 71, but the grid has no such ball, so the one in play stays at
  // 70.
  EXPECT_EQ(PlayerPrefsManager::CurBall(), 70);
  for (int frame = 0; frame < 8 * kFps && balls->isForceLockState; ++frame) Frames(1);
  EXPECT_FALSE(balls->isShowPopup) << "closed as soon as the show was over";
  EXPECT_EQ(cup->curNum, 71);
  Seconds(6.0f);
  EXPECT_FALSE(balls->isShowPopup) << "no countdown reopens it";
}

TEST_F(Collection, SelectingTheLastBallRemembersIt) {
  Veteran(1000000, 70, 1);
  Build();
  Open();
  EXPECT_FALSE(PlayerPrefsManager::HasLastBallClick());
  // Choosing ball 69 leaves the screen open, so ball 70 can be touched next without opening it
  // again. Only the last ball of the collection sets the flag.
  Click("ball69");
  EXPECT_FALSE(PlayerPrefsManager::HasLastBallClick());
  Click("ball70");
  EXPECT_TRUE(PlayerPrefsManager::HasLastBallClick());
}

TEST_F(Collection, AProfileOutsideItsBallsPlaysAnUnlockedOneAndSaysSoOnce) {
  struct Case {
    // Below 1 the first ball is played; above the highest unlocked ball, that highest one, but
    // never more than 70. So 75 with 80 unlocked plays 70, and 75 with 3 unlocked plays 3. Values
    // already in range stay as they are and log nothing.
    int current, highest, played;
  } cases[] = {{0, 5, 1}, {-3, 5, 1}, {9, 5, 5}, {75, 80, 70}, {75, 3, 3}, {4, 5, 4}, {70, 200, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.highest));
    // Every case needs a new scene and empty preferences, so the fixture is taken down and set up
    // again by hand. The recorded events and chosen balls are not cleared by this.
    TearDown();
    SetUp();
    Veteran(0, c.highest, c.current);
    // Begins after the set-up and before the build, so the count covers just what building the
    // scene logs.
    LogCapture log;
    Build();
    EXPECT_EQ(PlayerPrefsManager::CurBall(), c.played);
    EXPECT_EQ(log.Count("CurBall"), c.played == c.current ? 0 : 1);
    EXPECT_EQ(UI_Ball::PlayableBall(c.current, c.highest), c.played);
    EXPECT_EQ(Tile(c.played), "ball_select");
  }
}

TEST_F(Collection, MoreThanSeventyShowsThemAllAndStillCountsForTheBonus) {
  Veteran(0, 80, 70);
  Build();
  EXPECT_EQ(balls->MaxPlayerLevel, 70);
  for (int id = 1; id <= 70; ++id) EXPECT_FALSE(Locked(id)) << id;
  EXPECT_EQ(balls->countLabel->Text(), "70 / 70");
  EXPECT_EQ(gc->CurUnlockMaxBallId(), 80);
  // The reward must be worked out with all 80 balls. The comparison with 70 shows that the limit
  // of the grid is not applied to the bonus.
  gc->curReward = 1000;
  EXPECT_EQ(gc->GetFinalReward(), Economy::GetFinalReward(1000, 80));
  EXPECT_GT(gc->GetFinalReward(), Economy::GetFinalReward(1000, 70));
  EXPECT_EQ(cup->curNum, 80);
}

TEST(BallPictureCells, FollowTheSizeAPictureIsDrawnAt) {
  // The expected cells are multiples of 16 from 64 to 256. An empty screen size gives the
  // smallest, 4000 x 8000 the largest, and two screens 1080 wide get the same 208 whatever their
  // height.
  struct Case {
    Vec2 screen;
    int cell;
  } cases[] = {{{480, 800}, 96}, {{1080, 2340}, 208}, {{1080, 1920}, 208},
               {{320, 480}, 64}, {{0, 0}, 64},        {{4000, 8000}, 256}};
  for (const Case& c : cases)
    EXPECT_EQ(BallPictures::CellSize(UI_Ball::PICTURE_SIZE, c.screen), c.cell) << c.screen.x << " x " << c.screen.y;
}

TEST_F(Collection, PicturesAreMadeOnceARunAndGivenToEveryScreenThatAsks) {
  Veteran(9000, 12, 1);
  Build();
  int calls = 0;
  std::shared_ptr<ui::UIAtlas> first, second;
  // The callbacks write to locals of this test by reference, so they must have run before it
  // returns; the count checked right after the requests shows that they did.
  BallPictures::Request([&](const std::shared_ptr<ui::UIAtlas>& a) {
    ++calls;
    first = a;
  });
  BallPictures::Request([&](const std::shared_ptr<ui::UIAtlas>& a) {
    ++calls;
    second = a;
  });
  EXPECT_EQ(calls, 2) << "ready at once";
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, balls->golfSprites[0]->Atlas()) << "the screen's own";
  EXPECT_EQ(first->SpriteNames().size(), 70u);
}

// ---- The reward cup ----

class Cup : public Collection {
 protected:
  // A show from `from` to `to`: how many seconds until the ribbons, and the steps' lengths.
  float RollTime(int from, int to) {
    // Starts a show without the collection screen: LevelUp sets the target and OnPosTweenFinished,
    // normally due when the card has slid in, is called by hand to set the cup moving.
    cup->curNum = from;
    cup->LevelUp(to);
    cup->OnPosTweenFinished();
    // The fake counts calls over the whole test, so the end of this roll is a rise above the count
    // at its start. Twenty seconds limit the wait.
    const int before = fx->Count("ColorRibbonShow");
    int frames = 0;
    while (fx->Count("ColorRibbonShow") == before && frames < 20 * kFps) {
      Frames(1);
      ++frames;
    }
    return static_cast<float>(frames) / kFps;
  }
};

TEST_F(Cup, RollsItsLevelInStepsEndingWithABounce) {
  Veteran(9000, 12, 1);
  Build();
  // Into the middle takes 0.7 s; plain steps 0.5 s, the last one 0.8 s.
  struct Case {
    int from, to;
    float seconds;
  } cases[] = {{3, 4, 0.7f + 0.8f}, {3, 6, 0.7f + 0.5f + 0.5f + 0.8f}, {6, 6, 0.7f}, {7, 5, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_NEAR(RollTime(c.from, c.to), c.seconds, 0.05f);
    EXPECT_EQ(cup->curNum, std::max(c.from, c.to));
    // The ribbons come before the bonuses and the way back to the corner, so the show has to run
    // out before its resting place is checked and the next case starts.
    for (int frame = 0; frame < 5 * kFps && cup->willShowLevelUpEffect; ++frame) Frames(1);
    EXPECT_FALSE(cup->willShowLevelUpEffect);
    const Vec3 rest = cup->rewardCup->transform().LocalPosition();
    EXPECT_NEAR(glm::distance(rest, cup->rightDonwPos), 0.0f, 0.01f) << "back in its corner";
    EXPECT_NEAR(cup->rewardCup->transform().LocalScale().x, UI_RewardCup::REST_SCALE, 0.001f);
  }
}

TEST_F(Cup, TheBonusesRollToTheNewLevelsValues) {
  // Both bonuses are five percent for each level above the first: level 12 gives 11 × 5 = 55 and
  // level 70 gives 69 × 5 = 345.
  struct Case {
    int level, speed, currency;
  } cases[] = {{1, 0, 0}, {2, 5, 5}, {5, 20, 20}, {12, 55, 55}, {70, 345, 345}};
  for (const Case& c : cases) {
    EXPECT_EQ(UI_RewardCup::SpeedPercent(c.level), c.speed) << c.level;
    EXPECT_EQ(UI_RewardCup::CurrencyPercent(c.level), c.currency) << c.level;
  }
  Veteran(9000, 12, 1);
  Build();
  auto value = [&](const char* chip) {
    return cup->anchorParent->transform()
        .Find(std::string(chip) + "/Value_Label")
        ->gameObject()
        .GetComponent<ui::UILabel>()
        ->Text();
  };
  EXPECT_EQ(value("Speed_Back"), "+ 55%");
  EXPECT_EQ(value("Currency_Back"), "+ 55%");
  // Returns at the ribbons, when the number has arrived but neither bonus has begun to roll. Level
  // 13 should bring both from 55 to 12 × 5 = 60.
  RollTime(12, 13);
  Seconds(0.5f);  // the speed rolls first
  EXPECT_NE(value("Speed_Back"), "+ 55%");
  EXPECT_EQ(value("Currency_Back"), "+ 55%");
  Seconds(2.0f);
  EXPECT_EQ(value("Speed_Back"), "+ 60%");
  EXPECT_EQ(value("Currency_Back"), "+ 60%");
}

TEST_F(Cup, TheBackKeyIsOffFromTheLevelUpUntilTheBackdropHasGone) {
  Veteran(9000, 12, 1);
  Build();
  // The back key goes off at the announcement, before the cup moves, so that no back press can
  // close the screen between the two calls.
  cup->LevelUp(13);
  EXPECT_FALSE(manager->isBackListnerEnabled);
  cup->OnPosTweenFinished();
  EXPECT_TRUE(cup->backTweenAlpha->gameObject().ActiveSelf());
  for (int frame = 0; frame < 8 * kFps && cup->willShowLevelUpEffect; ++frame) Frames(1);
  EXPECT_FALSE(cup->backTweenAlpha->gameObject().ActiveSelf());
  EXPECT_TRUE(manager->isBackListnerEnabled);
}

}  // namespace
