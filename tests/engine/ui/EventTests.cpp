/*
 * Exercises how UISystem turns pointer input into hits, presses, clicks and drags, and how a
 * scripted tap finds its target. Raycast and the Tap, Press, Move and Release helpers take plane
 * units with the origin at the centre and y up, while IsPointerOverUI and the input feed take
 * screen pixels. ClickTest sets up one listened button whose callbacks record into fixture
 * members; its tests swap the registered method or the gate source, then tap and read the records.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/UIButton.h"

namespace uitest {
namespace {

class HitTest : public UITest {};

TEST_F(HitTest, TopMostColliderWinsByPanelDepthThenWidgetDepth) {
  GameObject* low = Button("low", {0, 0}, {200, 200}, 5);
  GameObject* high = Button("high", {0, 0}, {100, 100}, 6);
  // Both squares are centred on the origin, so one reaches 50 units out and the other 100: (0, 0)
  // lies in both, (80, 80) in the larger alone.
  EXPECT_EQ(&UISystem::Get().Raycast({0, 0})->gameObject(), high);
  EXPECT_EQ(&UISystem::Get().Raycast({80, 80})->gameObject(), low);  // only the big one reaches here

  // A panel above wins over any widget depth in a lower panel.
  GameObject* dialog = Panel("dialog", 10);
  // Widget depth 0 would lose to 5 and 6 within one panel, so a hit here proves that panel depth
  // is compared first.
  GameObject* card = Button("card", {0, 0}, {50, 50}, 0, dialog);
  EXPECT_EQ(&UISystem::Get().Raycast({0, 0})->gameObject(), card);
  auto all = UISystem::Get().RaycastAll({0, 0});
  // Has to be an ASSERT, because the lines below index the list, which runs from the topmost hit
  // down.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].object, high);
  EXPECT_EQ(all[2].object, low);
}

TEST_F(HitTest, EqualDepthsGoToTheOneDrawnLater) {
  Button("first", {0, 0}, {100, 100});
  GameObject* second = Button("second", {0, 0}, {100, 100});
  EXPECT_EQ(&UISystem::Get().Raycast({0, 0})->gameObject(), second);
}

TEST_F(HitTest, InactiveDisabledAndClippedCollidersAreNotHit) {
  GameObject* hidden = Button("hidden", {0, 0}, {100, 100});
  hidden->SetActive(false);
  GameObject* off = Button("off", {0, 0}, {100, 100});
  // Here the object stays active and just its collider is off, a separate case from the inactive
  // object above.
  off->GetComponent<UICollider>()->SetEnabled(false);
  EXPECT_EQ(UISystem::Get().Raycast({0, 0}), nullptr);

  GameObject* list = Panel("list", 1);
  auto* panel = list->GetComponent<UIPanel>();
  panel->clipping = UIPanel::Clipping::Rect;
  panel->clipSize = {100, 100};
  Button("item", {0, 60}, {100, 60}, 0, list);  // spans y 30..90; the clip ends at 50
  EXPECT_NE(UISystem::Get().Raycast({0, 40}), nullptr);
  EXPECT_EQ(UISystem::Get().Raycast({0, 70}), nullptr);
}

TEST_F(HitTest, RotatedAndScaledCollidersUseTheirLocalBox) {
  GameObject* b = Button("b", {100, 0}, {100, 20});
  b->transform().SetLocalEulerAngles({0, 0, 90});
  // Turned by 90 degrees, the box spans x 90..110 and y -50..50. That takes in (100, 45) and
  // leaves out (145, 0), which the unrotated box would contain.
  EXPECT_NE(UISystem::Get().Raycast({100, 45}), nullptr);
  EXPECT_EQ(UISystem::Get().Raycast({145, 0}), nullptr);
  b->transform().SetLocalEulerAngles({0, 0, 0});
  b->transform().SetLocalScale(Vec3(2.0f));
  // Doubled, the box spans x 0..200 around its centre at 100; at scale 1 it ended at 150.
  EXPECT_NE(UISystem::Get().Raycast({195, 0}), nullptr);
}

TEST_F(HitTest, PointerOverUiUsesScreenPixels) {
  Button("b", {0, 0}, {100, 100});
  EXPECT_TRUE(IsPointerOverUI({240, 400}));
  EXPECT_FALSE(IsPointerOverUI({10, 10}));
  // At 1080 × 1920 the same button covers 225 pixels around the centre.
  runtime->GetInput().SetScreenSize({1080, 1920});
  EXPECT_TRUE(IsPointerOverUI({540 + 110, 960}));
  EXPECT_FALSE(IsPointerOverUI({540 + 130, 960}));
}

class ClickTest : public UITest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, since the button is created in the scene it prepares.
    UITest::SetUp();
    button = Button("button", {0, 0}, {100, 50});
    listener = UIEventListener::Get(*button);
    listener->onPress = [this](GameObject*, bool down) { presses.push_back(down); };
    listener->RegisterButtonMethod([this](GameObject* go) { clicked.push_back(go); }, 1, false);
    // Counts delivered clicks apart from the handler, so a test can tell that a blocked click
    // gives neither the call nor the sound.
    UISystem::Get().onClickDelivered.Add([this](GameObject*) { ++sounds; });
  }
  GameObject* button = nullptr;
  UIEventListener* listener = nullptr;
  std::vector<bool> presses;
  std::vector<GameObject*> clicked;
  int sounds = 0;
};

TEST_F(ClickTest, TapPressesReleasesAndClicksOnce) {
  Tap({10, 5});
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], button);
  EXPECT_EQ(sounds, 1);
}

TEST_F(ClickTest, ReleaseAwayFromTheButtonDoesNotClick) {
  Press({0, 0});
  // The button reaches only 25 units up, so 150 is well off it. It still gets the release, which
  // ends the press without a click.
  Move({0, 150});
  Release({0, 150});
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ClickTest, ATouchOnABlockerAboveReachesNothingBelow) {
  GameObject* board = GameObject::Create("board", rootObject);
  // Fills the 480 by 800 plane above the button. No listener is attached, so the collider alone
  // has to stop the touch instead of passing it to the next hit.
  board->AddComponent<UIWidget>()->SetSize(480, 800);
  board->GetComponent<UIWidget>()->depth = 50;
  board->AddComponent<UICollider>();
  Tap({0, 0});
  EXPECT_TRUE(presses.empty());
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ClickTest, DragsAreReportedPastTheThreshold) {
  std::vector<Vec2> drags;
  listener->onDrag = [&](GameObject*, Vec2 d) { drags.push_back(d); };
  Press({0, 0});
  Move({0, 5});  // under the threshold
  EXPECT_TRUE(drags.empty());
  Move({0, 20});
  ASSERT_EQ(drags.size(), 1u);
  // The report is the step since the last move, 20 - 5 = 15, not the 20 travelled since the press.
  EXPECT_FLOAT_EQ(drags[0].y, 15.0f);
  Release({0, 20});
  EXPECT_EQ(clicked.size(), 1u);  // still over the button, not in a scroll view
}

// One row: the button's type, the set the gate reads during the tap, and whether the click should
// run. The rows agree with a bitwise test of type & set: 3595 contains bit 8 but not 16, and type
// 0 shares no bit even with ~0u.
struct GateCase {
  uint32_t buttonType;
  uint32_t currentSet;
  bool runs;
};

TEST_F(ClickTest, GatedClicksFollowTheTypeSetTable) {
  const GateCase cases[] = {
      {8, 3595, true},  // Ball on the main screen
      {8, 16, false},   // Ball while the quit dialog is up
      {16, 16, true},   // the dialog's own button
      {4, 0, false},    // a payout in progress pushed None
      {0, ~0u, false},  // never registered
  };
  for (const GateCase& c : cases) {
    clicked.clear();
    sounds = 0;
    listener->type = c.buttonType;
    // The value is copied into the lambda because UISystem holds on to the source after this pass
    // of the loop has ended.
    UISystem::Get().typeSetSource = [set = c.currentSet] { return set; };
    Tap({0, 0});
    EXPECT_EQ(clicked.size(), c.runs ? 1u : 0u) << "type " << c.buttonType << " set " << c.currentSet;
    EXPECT_EQ(sounds, c.runs ? 1 : 0) << "type " << c.buttonType << " set " << c.currentSet;
  }
}

TEST_F(ClickTest, SceneBoundButtonsAreNotGated) {
  auto* b = button->AddComponent<UIButton>();
  int direct = 0;
  b->onClick.Add([&](GameObject* go) {
    EXPECT_EQ(go, button);
    ++direct;
  });
  // A set of 0 shuts out the listener's type 1, so the same tap must reach the UIButton's onClick
  // and leave `clicked` empty.
  UISystem::Get().typeSetSource = [] { return 0u; };  // a payout in progress
  Tap({0, 0});
  EXPECT_EQ(direct, 1);
  EXPECT_TRUE(clicked.empty());
  b->isEnabled = false;
  Tap({0, 0});
  EXPECT_EQ(direct, 1);
}

TEST_F(ClickTest, AHandlerThatHidesItsButtonIsSafe) {
  listener->RegisterButtonMethod(
      [this](GameObject* go) {
        clicked.push_back(go);
        go->SetActive(false);
      },
      1, true);
  Tap({0, 0});
  // A count of one also needs the new registration to replace the one from SetUp; with both in
  // place a tap would push two entries.
  EXPECT_EQ(clicked.size(), 1u);
  Tap({0, 0});
  EXPECT_EQ(clicked.size(), 1u);
}

// Game code asking about this frame's tap, as the kick does.
class TapWatcher : public engine::Component {
 public:
  std::vector<bool> overUi;

 protected:
  void Update() override {
    Input& in = Runtime::Current().GetInput();
    // Adds one entry per frame with a pointer down, so the vector lists the taps in order.
    if (in.GetPointerDown()) overUi.push_back(IsPointerOverUI(in.PointerPosition()));
  }
};

TEST_F(ClickTest, GameCodeSeesTheControlATapLandedOnEvenWhenItsClickHidesIt) {
  listener->RegisterButtonMethod([](GameObject* go) { go->SetActive(false); }, 1, false);
  auto* watcher = GameObject::Create("watcher")->AddComponent<TapWatcher>();
  Frames(1);
  Tap({0, 0});
  EXPECT_FALSE(button->ActiveSelf());
  Tap({0, 0});
  // The first answer must be true whichever runs first, the hiding click or this Update, so it has
  // to reflect what the pointer landed on. By the second tap the button is gone and nothing is
  // hit.
  EXPECT_EQ(watcher->overUi, (std::vector<bool>{true, false}));
}

TEST_F(ClickTest, DeactivatingAPressedButtonCancelsItsPress) {
  listener->RegisterButtonMethod([this](GameObject* go) { clicked.push_back(go); }, 1, true);
  Press({0, 0});
  EXPECT_FLOAT_EQ(button->transform().LocalScale().x, 0.9f);
  button->SetActive(false);  // what a button does to clear a pressed state
  button->SetActive(true);
  // Checked before the release, so the scale must come back through the deactivation itself. The
  // later release then has no press left to finish.
  EXPECT_FLOAT_EQ(button->transform().LocalScale().x, 1.0f);
  Release({0, 0});
  EXPECT_TRUE(clicked.empty());
  Tap({0, 0});
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ClickTest, DestroyingThePressedButtonEndsThePress) {
  Press({0, 0});
  // `button` and `listener` dangle from here on, so the rest of the test reads only `clicked`.
  DestroyImmediate(button);
  Release({0, 0});
  EXPECT_TRUE(clicked.empty());
}

// Press feedback: (isNormalScale, live?, scale after press, scale after release).
struct FeedbackCase {
  bool normalScale;
  bool live;
  float pressed;
  float released;
};

TEST_F(ClickTest, PressFeedbackScalesFollowTheTable) {
  const FeedbackCase cases[] = {
      {true, true, 0.9f, 1.0f},
      {false, true, 0.6f, 0.7f},
      {true, false, 0.5f, 0.5f},  // gated: the scale is left alone on both edges
      {false, false, 0.5f, 0.5f},
  };
  for (const FeedbackCase& c : cases) {
    // Starts at 0.5, a scale no live row produces, so an untouched scale cannot be mistaken for a
    // written one.
    button->transform().SetLocalScale(Vec3(0.5f));
    listener->isLastPressed = false;
    listener->RegisterButtonMethod([](GameObject*) {}, 8, true);
    listener->isNormalScale = c.normalScale;
    // Type 8 is in 3595 but not in 16, so `live` opens or shuts the gate for this row.
    UISystem::Get().typeSetSource = [live = c.live] { return live ? 3595u : 16u; };
    Press({0, 0});
    EXPECT_FLOAT_EQ(button->transform().LocalScale().x, c.pressed);
    EXPECT_EQ(listener->isLastPressed, c.live);
    Release({0, 0});
    EXPECT_FLOAT_EQ(button->transform().LocalScale().x, c.released);
    EXPECT_FALSE(listener->isLastPressed);
  }
}

TEST_F(ClickTest, ReleaseAfterTheGateClosedStillRestoresTheScale) {
  listener->RegisterButtonMethod([](GameObject*) {}, 8, true);
  UISystem::Get().typeSetSource = [] { return 8u; };
  Press({0, 0});
  EXPECT_FLOAT_EQ(button->transform().LocalScale().x, 0.9f);
  UISystem::Get().typeSetSource = [] { return 0u; };
  // The set is now 0, yet the scale must return. Asking the gate again at release would leave the
  // button stuck at 0.9; what counts is that its press was let through.
  Release({0, 0});
  EXPECT_FLOAT_EQ(button->transform().LocalScale().x, 1.0f);
}

class ClickPointTest : public UITest {};

TEST_F(ClickPointTest, FindsTheCentreOfTheFirstActiveObjectInVirtualCoordinates) {
  GameObject* hidden = Button("collectButton", {-100, 0}, {100, 50});
  hidden->SetActive(false);
  Button("collectButton", {60, -200}, {100, 50});
  auto p = FindClickPoint("collectButton");
  ASSERT_TRUE(p.has_value());
  // Virtual coordinates start at the top left with y down: x = 240 + 60 and y = 400 + 200. The
  // inactive namesake, created first, would have given x = 140.
  EXPECT_FLOAT_EQ(p->x, 300.0f);
  EXPECT_FLOAT_EQ(p->y, 600.0f);
  EXPECT_FALSE(FindClickPoint("nothing").has_value());
}

TEST_F(ClickPointTest, APathNamesAnObjectUnderAnother) {
  // Two switches of the same name in two rows; the path picks the row.
  GameObject* music = Panel("Bgm_Sprite", 1);
  GameObject* sound = Panel("SoundEffect_Sprite", 1);
  GameObject* holder = GameObject::Create("holder", sound);
  Button("Toggle_Back", {-100, 0}, {60, 40}, 0, music);
  Button("Toggle_Back", {100, 100}, {60, 40}, 0, holder);
  // The parts before the last name ancestors from the outside in, and levels between them may be
  // skipped. Plane (-100, 0) becomes (140, 400) and (100, 100) becomes (340, 300).
  struct Case {
    const char* path;
    bool found;
    Vec2 at;
  } cases[] = {
      {"Toggle_Back", true, {140.0f, 400.0f}},  // the first of the name
      {"Bgm_Sprite/Toggle_Back", true, {140.0f, 400.0f}},
      {"SoundEffect_Sprite/Toggle_Back", true, {340.0f, 300.0f}},  // two levels up
      {"SoundEffect_Sprite/holder/Toggle_Back", true, {340.0f, 300.0f}},
      {"holder/SoundEffect_Sprite/Toggle_Back", false, {}},  // the order matters
      {"Bgm_Sprite/holder/Toggle_Back", false, {}},
      {"Push_Sprite/Toggle_Back", false, {}},
      {"Bgm_Sprite/", false, {}},
  };
  for (const Case& c : cases) {
    auto p = FindClickPoint(c.path);
    ASSERT_EQ(p.has_value(), c.found) << c.path;
    // A row that expects no match has no point to read, and dereferencing the empty optional would
    // be undefined.
    if (!c.found) continue;
    EXPECT_FLOAT_EQ(p->x, c.at.x) << c.path;
    EXPECT_FLOAT_EQ(p->y, c.at.y) << c.path;
  }
}

TEST_F(ClickPointTest, PointsAtTheVisiblePartOfAClippedObject) {
  GameObject* list = Panel("list", 1);
  auto* panel = list->GetComponent<UIPanel>();
  panel->clipping = UIPanel::Clipping::Rect;
  panel->clipSize = {200, 200};
  Button("row", {0, 90}, {100, 60}, 0, list);  // y 60..120, visible 60..100
  auto p = FindClickPoint("row");
  ASSERT_TRUE(p.has_value());
  // The visible strip 60..100 has its centre at 80; the centre of the whole row, 90, would give
  // 310 instead of 320.
  EXPECT_FLOAT_EQ(p->y, 400.0f - 80.0f);
}

TEST_F(ClickPointTest, AScriptedTapAtTheClickPointClicksTheButton) {
  runtime->GetInput().SetScreenSize({1080, 1920});
  GameObject* b = Button("doubleButton", {100, -250}, {160, 60});
  int clicks = 0;
  UIEventListener::Get(*b)->RegisterButtonMethod([&](GameObject*) { ++clicks; }, 4, false);
  auto p = FindClickPoint("doubleButton");
  ASSERT_TRUE(p.has_value());
  const Vec2 pixels = runtime->GetInput().VirtualToPixels(*p);
  // Down and up are both queued before the single frame, so one update has to produce the whole
  // click.
  runtime->GetInput().Feed({InputEvent::Kind::PointerDown, pixels});
  runtime->GetInput().Feed({InputEvent::Kind::PointerUp, pixels});
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
