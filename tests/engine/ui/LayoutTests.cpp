/*
 * Checks the numbers the layout code produces: the root's plane and its coordinate conversions,
 * scrolling by drag and fling, grid placement and progress bars. The plane has its origin at the
 * centre, y up and a fixed height of 800, and the expected positions are worked out from that. The
 * scroll tests run frames after a release, because the fling and the spring back play out over
 * time.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"

namespace uitest {
namespace {

class RootTest : public UITest {};

TEST_F(RootTest, PlaneKeepsHeight800AndFollowsTheAspect) {
  struct Case {
    Vec2 screen;
    Vec2 plane;
  };
  // The width is 800 times the aspect: 800 * 1080 / 1920 = 450 and 800 * 1200 / 1920 = 500.
  const Case cases[] = {
      {{480, 800}, {480, 800}}, {{1080, 1920}, {450, 800}}, {{720, 1280}, {450, 800}}, {{1200, 1920}, {500, 800}}};
  for (const Case& c : cases) {
    runtime->GetInput().SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(root->PlaneSize().x, c.plane.x);
    EXPECT_FLOAT_EQ(root->PlaneSize().y, c.plane.y);
  }
}

TEST_F(RootTest, ConversionsRoundTrip) {
  runtime->GetInput().SetScreenSize({1080, 1920});
  // Pixel (0, 0) is the top left corner, which on a plane 450 wide is (-225, 400).
  const Vec2 plane = root->ScreenToPlane({0, 0});
  EXPECT_FLOAT_EQ(plane.x, -225.0f);
  EXPECT_FLOAT_EQ(plane.y, 400.0f);
  const Vec2 back = root->PlaneToScreen({100, -50});
  const Vec2 again = root->ScreenToPlane(back);
  EXPECT_NEAR(again.x, 100.0f, 1e-3f);
  EXPECT_NEAR(again.y, -50.0f, 1e-3f);
  // Virtual coordinates count from the top left with y down; viewport ones run 0..1 from the
  // bottom left with y up.
  EXPECT_EQ(root->PlaneToVirtual({0, 0}), Vec2(225, 400));
  EXPECT_EQ(root->PlaneToViewport({0, 400}), Vec2(0.5f, 1.0f));
  EXPECT_EQ(root->ViewportToPlane({1.0f, 0.0f}), Vec2(225, -400));
}

TEST_F(RootTest, ScreenResizeIsAnnounced) {
  int resizes = 0;
  UISystem::Get().onScreenResize.Add([&] { ++resizes; });
  Frames(2);
  // The starting size must not count as a resize, and a later change is announced once, not again
  // on the next frame.
  EXPECT_EQ(resizes, 0);
  runtime->GetInput().SetScreenSize({1080, 1920});
  Frames(2);
  EXPECT_EQ(resizes, 1);
}

class ScrollTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    view = Panel("view", 2);
    auto* panel = view->GetComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::Rect;
    panel->clipSize = {200, 200};
    scroll = view->AddComponent<UIScrollView>();
    content = GameObject::Create("content", view);
    // Ten rows of 50, from the top of the view down: content spans y 100 .. -400.
    for (int i = 0; i < 10; ++i) {
      // Row centres lie at 75, 25, -25 and so on. 500 units of rows in a window of 200 leave 300
      // to scroll.
      GameObject* row = Button("row", {0, 75.0f - 50.0f * i}, {180, 50}, 0, content);
      rows.push_back(row);
    }
    int* counter = &clicks;
    UIEventListener::Get(*rows[1])->RegisterButtonMethod([counter](GameObject*) { ++*counter; }, 1, false);
  }
  float ContentY() const { return content->transform().LocalPosition().y; }

  GameObject* view = nullptr;
  GameObject* content = nullptr;
  UIScrollView* scroll = nullptr;
  std::vector<GameObject*> rows;
  int clicks = 0;
};

TEST_F(ScrollTest, DragMovesTheContentAndDoesNotClick) {
  Press({0, 25});
  Move({0, 45});
  Move({0, 85});
  // 20 + 40 = 60, so the step that crosses the drag threshold counts in full. Row 1 has moved from
  // 25 to 85 along with the pointer, so the click is dropped because of the drag, not because the
  // pointer left the button.
  EXPECT_NEAR(ContentY(), 60.0f, 1e-3f);
  Release({0, 85});
  EXPECT_EQ(clicks, 0);
  // Back at the start, a plain tap on the same row clicks.
  Frames(120);
  scroll->ResetPosition();
  EXPECT_FLOAT_EQ(ContentY(), 0.0f);
  Tap({0, 25});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, AFlingKeepsMovingThenStops) {
  Press({0, 0});
  for (int i = 1; i <= 5; ++i) Move({0, 20.0f * i});
  Release({0, 100});
  const float atRelease = ContentY();
  EXPECT_GT(glm::length(scroll->Velocity()), 100.0f);
  Frames(10);
  EXPECT_GT(ContentY(), atRelease + 10.0f);
  Frames(600);
  // Exactly zero, so the slowing down has to end in a full stop instead of an ever smaller speed.
  EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
  const float rest = ContentY();
  Frames(10);
  EXPECT_FLOAT_EQ(ContentY(), rest);
  EXPECT_LE(rest, 300.0f + 1e-3f);  // never past the end of the content
}

TEST_F(ScrollTest, ContentDraggedPastTheTopSpringsBack) {
  Press({0, 0});
  Move({0, -30});
  Move({0, -90});
  // The content starts at its top edge, so the whole pull of 90 lies past it; half of that is 45,
  // between the two bounds.
  EXPECT_LT(ContentY(), -20.0f);
  // Past the edge the drag moves the content by half.
  EXPECT_GT(ContentY(), -90.0f);
  Release({0, -90});
  Frames(240);
  EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
}

TEST_F(ScrollTest, HorizontalViewsIgnoreVerticalDrags) {
  scroll->movement = UIScrollView::Movement::Horizontal;
  Press({0, 0});
  Move({5, 60});
  Move({5, 120});
  EXPECT_FLOAT_EQ(ContentY(), 0.0f);
  Release({5, 120});
}

TEST(Grid, PlacesActiveChildrenInRowsAndColumns) {
  // This test is not on the fixture, so it makes its own runtime before creating the first object.
  engine::Runtime runtime;
  GameObject* g = GameObject::Create("grid");
  auto* grid = g->AddComponent<UIGrid>();
  grid->cellWidth = 100;
  grid->cellHeight = 50;
  grid->maxPerLine = 3;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(GameObject::Create("cell", g));
  // An inactive child takes no cell, so cells 0, 2, 3 and 4 fill slots 0 to 3. With three per
  // line, slot 3 wraps to column 0 of the second row, at y -50.
  cells[1]->SetActive(false);
  grid->Reposition();
  EXPECT_EQ(cells[0]->transform().LocalPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(cells[2]->transform().LocalPosition(), Vec3(100, 0, 0));
  EXPECT_EQ(cells[3]->transform().LocalPosition(), Vec3(200, 0, 0));
  EXPECT_EQ(cells[4]->transform().LocalPosition(), Vec3(0, -50, 0));
  // Now the limit of three applies to a column: slot 2 sits at y -2 * 50, and slot 3 opens the
  // second column at x 100.
  grid->arrangement = UIGrid::Arrangement::Vertical;
  grid->Reposition();
  EXPECT_EQ(cells[3]->transform().LocalPosition(), Vec3(0, -100, 0));
  EXPECT_EQ(cells[4]->transform().LocalPosition(), Vec3(100, 0, 0));
}

class ProgressTest : public UITest {};

TEST_F(ProgressTest, FilledForegroundCutsToTheValue) {
  GameObject* bar = GameObject::Create("bar", rootObject);
  auto* fg = bar->AddComponent<UISprite>();
  fg->SetSpriteName("bar");
  fg->type = UISprite::Type::Filled;
  fg->SetSize(200, 20);
  auto* progress = bar->AddComponent<UIProgressBar>();
  progress->SetForeground(fg);
  std::vector<float> changes;
  progress->onChange.Add([&](float v) { changes.push_back(v); });
  progress->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fg->fillAmount, 0.25f);
  progress->SetValue(1.7f);
  EXPECT_FLOAT_EQ(progress->Value(), 1.0f);
  progress->SetValue(1.0f);  // unchanged: no event
  // NaN compares false with every number, so a plain range check would let it through; the bar has
  // to turn it into 0.
  progress->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(progress->Value(), 0.0f);
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f}));
}

TEST_F(ProgressTest, SizedForegroundKeepsItsLeftEdgeAndMovesTheThumb) {
  GameObject* bar = GameObject::Create("bar", rootObject);
  auto* fg = bar->AddComponent<UISprite>();
  fg->SetSpriteName("bar");
  fg->SetSize(200, 20);  // centred: left edge at -100
  GameObject* thumb = GameObject::Create("thumb", rootObject);
  auto* progress = bar->AddComponent<UIProgressBar>();
  progress->SetForeground(fg);
  progress->SetThumb(thumb);
  progress->SetValue(0.5f);
  EXPECT_EQ(fg->Width(), 100);
  Vec2 corners[4];
  fg->WorldCorners(corners);
  // A centred sprite cut to 100 would span -50..50, so the bar must also shift it to hold the left
  // edge. The thumb follows the end of the fill: -100 + 200 * 0.5 = 0.
  EXPECT_FLOAT_EQ(corners[0].x, -100.0f);
  EXPECT_FLOAT_EQ(thumb->transform().Position().x, 0.0f);
  progress->SetValue(0.0f);
  // An empty bar switches its sprite off, while the thumb still moves to the left edge.
  EXPECT_FALSE(fg->Enabled());
  EXPECT_FLOAT_EQ(thumb->transform().Position().x, -100.0f);
}

}  // namespace
}  // namespace uitest
