/*
 * Drives the screen manager through dialogs, the back key and buttons, and checks that the current
 * type set (curUIType) and the back-handler stack stay in step. Opening a dialog replaces the set
 * with its own type and puts its hide on the back stack; closing it restores what was there
 * before. Button listeners compare their type bits with that set before they react. The set and
 * the plane size are statics that outlive a test's runtime, so tests reset them around their work.
 * The last tests cover a popup without a manager and the mapping from viewport to plane.
 */
#include <gtest/gtest.h>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISystem.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Base.h"
#include "game/shared/Tools.h"

using namespace engine;

namespace {

// A modal dialog following the layer discipline, standing in for the quit and settings dialogs.
class TestDialog : public UI_Popup {
 public:
  int type = UIManager::Quit;
  int shown = 0;
  int hidden = 0;
  int uiType() const override { return type; }
  void Init() override {}
  // The counter goes up last, so shown == 1 means that both the base popup and the manager's layer
  // change have returned.
  void PopupShow(GameObject* button) override {
    UI_Popup::PopupShow(button);
    UIManager::Instance()->ShowPopupDisabledOtherPanel(uiType());
    ++shown;
  }
  // Must be paired with one PopupShow, because each call takes one layer off the manager and
  // brings back the set below it.
  void PopupHide(GameObject* button) override {
    UI_Popup::PopupHide(button);
    UIManager::Instance()->HidePopupEnabledOtherPanel();
    ++hidden;
  }
};

class Manager : public RuntimeTest {
 protected:
  UIManager* manager = nullptr;
  TestDialog* quit = nullptr;
  fakes::FakeGameSound* sound = nullptr;

  void SetUp() override {
    RuntimeTest::SetUp();
    // Clears what an earlier test left in the statics before the new manager is made.
    UIManager::ResetStatics();
    sound = fakes::Make<fakes::FakeGameSound>("SoundManager");
    // ui_Quit is assigned while this scope is still open, so the manager already knows its quit
    // dialog when the scope ends.
    BuildScope scope;
    quit = GameObject::Create("UI_Quit")->AddComponent<TestDialog>();
    manager = GameObject::Create("UIManager")->AddComponent<UIManager>();
    manager->ui_Quit.Reset(quit);
  }
  void TearDown() override {
    // The runtime goes first and the statics last, so nothing written during the shutdown reaches
    // the next test.
    RuntimeTest::TearDown();
    UIManager::ResetStatics();
  }
  // Feeding the event alone has no effect on the dialogs; the frame that follows delivers it to
  // the top back handler.
  void Back() {
    runtime->GetInput().Feed({InputEvent::Kind::Back, {}});
    Frames(1);
  }
  ui::UIEventListener* Button(const char* name, int type, bool dynamic = true) {
    auto* go = GameObject::Create(name);
    auto* listener = ui::UIEventListener::Get(*go);
    // The callback captures the fixture and counts in clicks, so a press that the manager's set
    // blocks shows up as an unchanged count.
    listener->RegisterButtonMethod([this](GameObject*) { ++clicks; }, type, dynamic);
    return listener;
  }
  int clicks = 0;
};

TEST_F(Manager, BackOnTheMainScreenOpensTheQuitDialogAndBackAgainClosesIt) {
  ASSERT_EQ(manager->BackStack.size(), 1u);
  Back();
  EXPECT_EQ(quit->shown, 1);
  EXPECT_EQ(UIManager::curUIType, UIManager::Quit);
  EXPECT_EQ(manager->BackStack.size(), 2u);  // the bottom handler stays, the dialog's hide is on top
  Back();
  EXPECT_EQ(quit->hidden, 1);
  EXPECT_EQ(UIManager::curUIType, 3595);
  EXPECT_EQ(manager->BackStack.size(), 1u);
}

// Account or Gift blocks the key only when it is the whole set. Account | Ball still opens the
// dialog, so the check is for equality and not for a shared bit.
TEST_F(Manager, BackKeyRespectsTheCurrentSetAndTheSwitch) {
  struct Case {
    const char* what;
    int set;
    bool enabled;
    bool opens;
  } cases[] = {
      {"the result dialog alone", UIManager::Account, true, false},
      {"the gift flag alone", UIManager::Gift, true, false},
      {"a set merely containing the result bit", UIManager::Account | UIManager::Ball, true, true},
      {"the main screen", UIManager::MAIN_SCREEN_TYPES, true, true},
      {"the back key switched off", UIManager::MAIN_SCREEN_TYPES, false, false},
  };
  for (const Case& c : cases) {
    quit->shown = 0;
    // A row that opened the dialog leaves its hide on top. Without cutting the stack back to the
    // bottom handler, the next Back would close that dialog instead of opening one.
    manager->BackStack.resize(1);
    manager->layerStack.clear();
    UIManager::curUIType = c.set;
    manager->isBackListnerEnabled = c.enabled;
    Back();
    EXPECT_EQ(quit->shown, c.opens ? 1 : 0) << c.what;
  }
}

// The back stack grows from 1 to 3 as the two dialogs open, then drops to 2 and 1. Closing in
// reverse order matters: each hide restores the set saved by the dialog on top, first Setting,
// then 3595.
TEST_F(Manager, ADialogOverADialogRestoresTheFirstDialogsSet) {
  auto* settings = GameObject::Create("UI_Setting")->AddComponent<TestDialog>();
  settings->type = UIManager::Setting;
  settings->PopupShow(nullptr);
  quit->PopupShow(nullptr);
  EXPECT_EQ(UIManager::curUIType, UIManager::Quit);
  quit->PopupHide(&quit->gameObject());
  EXPECT_EQ(UIManager::curUIType, UIManager::Setting);
  EXPECT_EQ(manager->BackStack.size(), 2u);
  settings->PopupHide(&settings->gameObject());
  EXPECT_EQ(UIManager::curUIType, 3595);
  EXPECT_EQ(manager->BackStack.size(), 1u);
}

TEST_F(Manager, PoppingEmptyStacksDoesNothing) {
  manager->BackStack.clear();
  manager->RemoveTopBackListner();
  manager->HidePopupEnabledOtherPanel();
  EXPECT_TRUE(manager->BackStack.empty());
  EXPECT_EQ(UIManager::curUIType, 3595);
  Back();  // an empty back stack: nothing to call
  EXPECT_EQ(quit->shown, 0);
}

// Quit shares no bit with Ball, so the first click is dropped before both the callback and the
// sound. Once the dialog closes, the set is 3595 again, which contains Ball.
TEST_F(Manager, ClicksRunOnlyWhileTheSetSharesABitAndEachPlaysTheSound) {
  ui::UIEventListener* ballEntry = Button("ballButton", UIManager::Ball);
  quit->PopupShow(nullptr);  // set = Quit
  ballEntry->OnClick();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(sound->Count("PlayButtonEffect"), 0);
  quit->PopupHide(&quit->gameObject());
  ballEntry->OnClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sound->Count("PlayButtonEffect"), 1);
  EXPECT_EQ(Tools::OpenTargetType(UIManager::Quit), 3595 | UIManager::Quit);
}

// A live button is set to a fixed scale: 0.9 and back to 1.0 with isNormalScale, 0.6 and back to
// 0.7 without. A button outside the current set keeps the scale of 1.0 it was made with, which is
// why every row makes a new one.
TEST_F(Manager, PressFeedbackOnlyForLiveButtons) {
  struct Case {
    bool normalScale;
    bool live;
    float pressed, released;
  } cases[] = {
      {true, true, 0.9f, 1.0f},
      {false, true, 0.6f, 0.7f},
      {true, false, 1.0f, 1.0f},
      {false, false, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    ui::UIEventListener* b = Button("button", UIManager::Ball);
    b->isNormalScale = c.normalScale;
    UIManager::curUIType = c.live ? UIManager::MAIN_SCREEN_TYPES : UIManager::Quit;
    b->OnPress(true);
    EXPECT_FLOAT_EQ(b->transform().LocalScale().x, c.pressed);
    b->OnPress(false);
    EXPECT_FLOAT_EQ(b->transform().LocalScale().x, c.released);
    EXPECT_FALSE(b->isLastPressed);
  }
}

// The width follows the screen's aspect: 800 * 720 / 1280 = 450. The second screen would give 800
// * 1200 / 1000 = 960, but the first result stays until ResetStatics.
TEST(CalculateUIInfo, ComputesThePlaneOnceFromTheRootHeight) {
  UIManager::ResetStatics();
  UIManager::CalculateUIInfo(800.0f, {720.0f, 1280.0f});
  EXPECT_EQ(UIManager::height, 800);
  EXPECT_EQ(UIManager::width, 450);
  UIManager::CalculateUIInfo(800.0f, {1200.0f, 1000.0f});
  EXPECT_EQ(UIManager::width, 450);
  EXPECT_EQ(UIManager::height, 800);
  UIManager::ResetStatics();
}

// A popup of a scene without a screen manager: showing and closing it creates none.
class NoManager : public RuntimeTest {};

TEST_F(NoManager, APopupShownAndClosedWithoutAManagerCreatesNone) {
  UIManager::ResetStatics();
  TestDialog* dialog = nullptr;
  {
    BuildScope scope;
    dialog = GameObject::Create("UI_Plain")->AddComponent<TestDialog>();
  }
  // The qualified calls skip TestDialog's overrides on purpose. Those call UIManager::Instance(),
  // while this test is about what UI_Popup does by itself.
  dialog->UI_Popup::PopupShow(nullptr);
  dialog->UI_Popup::PopupHide(&dialog->gameObject());
  EXPECT_EQ(engine::FindObjectOfType<UIManager>(true), nullptr);
  EXPECT_EQ(UIManager::Current(), nullptr);
}

class Conversions : public RuntimeTest {};

// The plane is 800 * 1080 / 1920 = 450 wide and 800 high, with its origin in the middle. Viewport
// (0.75, 0.25) therefore gives (0.25 * 450, -0.25 * 800) = (112.5, -200). The incoming depth is
// dropped: 7 becomes 0.
TEST_F(Conversions, ViewportMapsToThePlaneAroundItsCentre) {
  UIManager::ResetStatics();
  UIManager::CalculateUIInfo(800.0f, {1080.0f, 1920.0f});
  const UIManager* manager = GameObject::Create("UIManager")->AddComponent<UIManager>();
  struct Case {
    Vec3 viewport, plane;
  } cases[] = {
      {{0.5f, 0.5f, 7.0f}, {0.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 0.0f}, {-225.0f, -400.0f, 0.0f}},
      {{1.0f, 1.0f, 0.0f}, {225.0f, 400.0f, 0.0f}},
      {{0.75f, 0.25f, 0.0f}, {112.5f, -200.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const Vec3 p = manager->ChangeViewPosToUIPos(c.viewport);
    EXPECT_FLOAT_EQ(p.x, c.plane.x);
    EXPECT_FLOAT_EQ(p.y, c.plane.y);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
  }
  UIManager::ResetStatics();
}

}  // namespace
