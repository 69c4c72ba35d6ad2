/*
 * Builds the interface at several screen sizes and checks by measured boxes that it stays on the
 * screen and that controls shown together keep apart. SetUp fixes the screen size, builds the
 * screens and finds the root whose plane gives the limits. A test then opens what it needs, runs
 * frames until the movement is over and compares the results of Bounds, so measuring before those
 * frames would catch a screen in mid-slide. Boxes and limits share the root's plane, with the
 * origin at its centre and y pointing up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/flow/GameController.h"
#include "game/host/Platform.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIPanelFit.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_Arrow.h"
#include "game/screens/UI_Ball.h"
#include "game/screens/UI_Character.h"
#include "game/screens/UI_DistanceSlider.h"
#include "game/screens/UI_Misc.h"
#include "game/screens/UI_Mission.h"
#include "game/shared/UIController.h"
#include "tests/game/host/FakeHost.h"
#include "tests/game/screens/GameScreens.h"

using namespace engine;

namespace {

// The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 10 and
// one starting there are apart.
struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The interface laid out on a screen of a given size: nothing may leave the screen, and the
// groups that share the screen at one moment must not cover each other.
class Layout : public RuntimeTest, public ::testing::WithParamInterface<Vec2> {
 protected:
  UIManager* manager = nullptr;
  ui::UIRoot* root = nullptr;

  void SetUp() override {
    RuntimeTest::SetUp();  // a fresh world: empty profile, the screens' and the game's defaults
    content::RegisterAll();
    // Past the first-run tutorial: its overlay would hold the screens this test looks at.
    screens_test::SkipTutorials();
    // Set before the screens are built, so that they are laid out for this size from the start.
    runtime->GetInput().SetScreenSize(GetParam());
    manager = screens_test::BuildGameScreens().manager;
    root = manager->transform().Parent()->gameObject().GetComponent<ui::UIRoot>();  // the manager's parent
    Frames(2);
  }
  // The bounds of every active widget under an object (itself included).
  Box Bounds(const char* name) {
    GameObject* object = GameObject::Find(name);
    // An unknown name fails the test here but does not stop it; the call below then returns the
    // empty box.
    EXPECT_TRUE(object) << name;
    return Bounds(object);
  }
  // Walks the tree with a stack of its own and grows one box around the corners of the widgets it
  // meets.
  Box Bounds(GameObject* object) {
    // Starts inside out, so the first corner replaces all four sides. With no active widget it
    // stays that way and overlaps nothing.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    if (!object) return box;
    std::vector<Transform*> stack{&object->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Skipping before the children are pushed leaves out the whole inactive branch.
      if (!t->gameObject().ActiveInHierarchy()) continue;
      // A disabled widget adds nothing, but its children are still visited below.
      if (auto* w = t->gameObject().GetComponent<ui::UIWidget>(); w && w->IsActiveAndEnabled()) {
        Vec2 c[4];
        w->WorldCorners(c);
        for (const Vec2& p : c) {
          box.x0 = std::min(box.x0, p.x);
          box.y0 = std::min(box.y0, p.y);
          box.x1 = std::max(box.x1, p.x);
          box.y1 = std::max(box.y1, p.y);
        }
      }
      for (Transform* child : t->Children()) stack.push_back(child);
    }
    return box;
  }
  // Opens and closes each selection screen, checking its grid shows whole above `banner` units.
  void ExpectWholeGrids(float banner);
  void ExpectOnScreen(const char* name) { ExpectOnScreen(GameObject::Find(name), name); }
  void ExpectOnScreen(GameObject* object, const char* name) {
    // The plane is centred on the origin, so the screen's edges lie at plus and minus half its
    // size.
    const Vec2 half = root->PlaneSize() * 0.5f;
    const Box b = Bounds(object);
    EXPECT_GE(b.x0, -half.x) << name;
    EXPECT_LE(b.x1, half.x) << name;
    EXPECT_GE(b.y0, -half.y) << name;
    EXPECT_LE(b.y1, half.y) << name;
  }
};

TEST_P(Layout, TheMainScreenFitsWithoutOverlaps) {
  for (const char* name :
       {"Top", "settingObj", "ballButton", "missionButton", "characterButton", "arrowButton", "UILightObj"})
    ExpectOnScreen(name);
  const Box gold = Bounds("Top");
  EXPECT_FALSE(gold.Overlaps(Bounds("settingObj")));
  const char* entries[] = {"ballButton", "missionButton", "characterButton", "arrowButton"};
  for (const char* a : entries) {
    EXPECT_FALSE(Bounds(a).Overlaps(gold)) << a;
    EXPECT_FALSE(Bounds(a).Overlaps(Bounds("settingObj"))) << a;
    for (const char* b : entries) {
      if (a != b) {
        EXPECT_FALSE(Bounds(a).Overlaps(Bounds(b))) << a << " / " << b;
      }
    }
  }
}

TEST_P(Layout, TheUpgradePanelFillsTheBottomClearOfTheOtherControls) {
  Frames(30);  // the open page slides in
  ExpectOnScreen("UI_Upgrade");
  const Box upgrade = Bounds("UI_Upgrade");
  for (const char* name : {"ballButton", "missionButton", "characterButton", "arrowButton", "UILightObj"})
    EXPECT_FALSE(Bounds(name).Overlaps(upgrade)) << name;
  // Thumb-reachable: within the bottom quarter of the screen, tabs below the page.
  const float bottom = -root->PlaneSize().y * 0.5f;
  // On a plane 800 units high the bottom is at -400 and the panel's top must stay under -200.
  EXPECT_LT(upgrade.y1, bottom + root->PlaneSize().y * 0.25f);
  const char* tabs[] = {"powerTab", "speedTab", "elasticityTab"};
  for (const char* tab : tabs) {
    // Compares the lower edges; together with the overlap check this puts the tab beneath the
    // button and not merely beside it.
    EXPECT_LT(Bounds(tab).y0, Bounds("upgradeCollider").y0) << tab;
    EXPECT_FALSE(Bounds(tab).Overlaps(Bounds("upgradeCollider"))) << tab;
  }
  EXPECT_FALSE(Bounds("powerTab").Overlaps(Bounds("speedTab")));
  EXPECT_FALSE(Bounds("speedTab").Overlaps(Bounds("elasticityTab")));
}

TEST_P(Layout, TheDistanceBarsSitBelowTheTopBarClearOfTheJudgement) {
  // The bars and the judgement are put up together, because the test is about both sharing the
  // screen.
  manager->ui_distanceSlider->SliderShow();
  manager->ui_misc->ShowEvaluate(EularEvaluation::Perfect);
  Frames(60);
  ExpectOnScreen("UI_DistanceSlider");
  ExpectOnScreen("evaluateSprite");
  const Box bars = Bounds("UI_DistanceSlider");
  EXPECT_FALSE(bars.Overlaps(Bounds("Top")));
  EXPECT_FALSE(bars.Overlaps(Bounds("settingObj")));
  EXPECT_FALSE(bars.Overlaps(Bounds("evaluateSprite")));
}

TEST_P(Layout, TheResultCardFitsAndItsButtonsStandApart) {
  UI_Accounts* accounts = manager->ui_Accounts.Get();
  accounts->SetGoldAndType(false, 2500000);
  accounts->PopupShow(nullptr);
  Frames(40);
  ExpectOnScreen("card");
  EXPECT_FALSE(Bounds("collectButton").Overlaps(Bounds("doubleButton")));
  EXPECT_FALSE(Bounds("typeLabel").Overlaps(Bounds("gold_Label")));
  EXPECT_FALSE(Bounds("gold_Label").Overlaps(Bounds("collectButton")));
}

TEST_P(Layout, TheMissionScreensCardsFitBelowTheTopBarAndLeaveTheKickerInView) {
  UI_Mission* mission = manager->ui_mission.Get();
  mission->PopupShow(nullptr);
  Frames(40);
  // The cards themselves (the list's lines run on below the clip).
  GameObject* listCard = &GameObject::Find("listCard")->transform().Find("panel")->gameObject();
  for (const char* name : {"topCard", "missionBack"}) ExpectOnScreen(name);
  ExpectOnScreen(listCard, "listCard");
  // Measured on the card's panel, since the list's lines reach beyond the clip and would stretch
  // the box.
  const Box top = Bounds("topCard"), list = Bounds(listCard);
  EXPECT_FALSE(Bounds("Top").Overlaps(Bounds("title")));
  EXPECT_FALSE(Bounds("missionBack").Overlaps(Bounds("settingObj")));
  EXPECT_FALSE(top.Overlaps(list));
  // The kicker's head and shoulders show between the cards, whatever the screen's shape.
  EXPECT_GE(top.y0 - list.y1, 120.0f);
  // The list shows three lines or more.
  const UIPanelFit* fit = GameObject::Find("listCard")->GetComponent<UIPanelFit>();
  // Bounds are measured after scaling, so the limit scales too: 343 units at scale 1, 274.4 at
  // 0.8.
  EXPECT_GE(list.y1 - list.y0, 3.5f * 98.0f * fit->Scale());
}

// The character and arrow screens show their whole grid at once, below the close-up, and above
// the host's banner while one shows.
TEST_P(Layout, TheSelectionScreensShowTheirWholeGridBelowTheTopBar) {
  for (float banner : {0.0f, 50.0f}) {
    SCOPED_TRACE("banner " + std::to_string(banner));
    auto host = std::make_unique<FakeHost>();
    host->reservedBottom = banner;
    // The screens are already built when the host is replaced, so they must take its reserved
    // strip into account as they open.
    Platform::SetHost(std::move(host));
    ExpectWholeGrids(banner);
  }
}

// The ball collection's card stands on the bottom edge, or on the host's banner while one shows.
TEST_P(Layout, TheBallCardStandsAboveTheBanner) {
  for (float banner : {0.0f, 50.0f}) {
    SCOPED_TRACE("banner " + std::to_string(banner));
    auto host = std::make_unique<FakeHost>();
    host->reservedBottom = banner;
    Platform::SetHost(std::move(host));
    UI_Ball* balls = manager->ui_Ball.Get();
    ASSERT_TRUE(balls);
    // The same call opens and closes the collection; the second one below leaves it closed for the
    // next round.
    balls->OnGolfClicked(nullptr);
    Frames(60);
    // Searched for under its own screen, because the result screen also has an object named card.
    GameObject* card = &GameObject::Find("UI_Ball")->transform().FindDeep("card")->Find("panel")->gameObject();
    ExpectOnScreen(card, "card");
    // The two checks together allow the foot to stand up to 30 units above the edge but at most
    // 0.5 below it. With a plane 800 high and a banner of 50 the edge is at -350, so the foot must
    // lie between -350.5 and -320.
    EXPECT_NEAR(Bounds(card).y0, -root->PlaneSize().y * 0.5f + banner, 30.0f) << "the card's foot";
    EXPECT_GE(Bounds(card).y0, -root->PlaneSize().y * 0.5f + banner - 0.5f);
    balls->OnGolfClicked(nullptr);
    Frames(60);
  }
}

// Opens one screen at a time, measures its cards, then compares its cells with the list's clip. A
// failed ASSERT leaves this helper, not the test that called it.
void Layout::ExpectWholeGrids(float banner) {
  const struct {
    UI_Popup* screen;
    const char* holder;
    const char* back;
    const char* cell;
    int cells;
  } screens[] = {
      {manager->ui_character.Get(), "UI_Character", "characterBack", "character", 8},
      {manager->ui_arrow.Get(), "UI_Arrow", "arrowBack", "arrow", 6},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.holder);
    s.screen->PopupShow(nullptr);
    Frames(40);
    GameObject* holder = GameObject::Find(s.holder);
    ASSERT_TRUE(holder);
    // Looked up below the holder, as several screens use the names topCard and listCard.
    GameObject* top = &holder->transform().FindDeep("topCard")->gameObject();
    GameObject* list = &holder->transform().FindDeep("listCard")->gameObject();
    ExpectOnScreen(top, "topCard");
    ExpectOnScreen(&list->transform().Find("panel")->gameObject(), "listCard");
    EXPECT_GE(Bounds(&list->transform().Find("panel")->gameObject()).y0, -root->PlaneSize().y * 0.5f + banner - 0.5f);
    EXPECT_FALSE(Bounds(top).Overlaps(Bounds("Top")));
    EXPECT_FALSE(Bounds(s.back).Overlaps(Bounds("settingObj")));
    ui::Rect clip;
    // The clip is what the player can see of the list, so a cell inside it shows whole. A list
    // without a clip fails here, since there would be nothing to compare with.
    ASSERT_TRUE(list->transform().FindDeep("list")->gameObject().GetComponent<ui::UIPanel>()->WorldClipRect(clip));
    for (int i = 0; i < s.cells; ++i) {
      // Cells are numbered from 0, so the eight characters run from character0 to character7. The
      // half unit of slack below absorbs rounding.
      const Box cell = Bounds(&holder->transform().FindDeep(s.cell + std::to_string(i))->gameObject());
      EXPECT_GE(cell.x0, clip.x0 - 0.5f) << i;
      EXPECT_LE(cell.x1, clip.x1 + 0.5f) << i;
      EXPECT_GE(cell.y0, clip.y0 - 0.5f) << i;
      EXPECT_LE(cell.y1, clip.y1 + 0.5f) << i;
    }
    // Closed before the next one opens, so that the following screen is measured alone and the
    // next banner height meets a fresh opening.
    s.screen->PopupHide(nullptr);
    Frames(40);
  }
}

// Width over height runs from about 0.46 (1080 by 2340) to 0.75 (1200 by 1600). Two sizes share
// the shape 0.5625 and differ in pixels alone, which shows up a layout that depends on resolution.
INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Vec2(480.0f, 800.0f), Vec2(1080.0f, 1920.0f), Vec2(720.0f, 1280.0f),
                                           Vec2(1200.0f, 1600.0f), Vec2(1080.0f, 2340.0f)));

}  // namespace
