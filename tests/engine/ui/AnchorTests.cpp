/*
 * Places and sizes widgets against the edges of the interface plane or of another widget. The
 * plane is 800 units high and its width follows the screen's shape, so expected positions come
 * from half the plane plus an offset. Layout runs with a frame, or at once through Reposition and
 * Resize.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIStretch.h"

namespace uitest {
namespace {

class AnchorTest : public UITest {};

TEST_F(AnchorTest, CornersFollowTheScreenWidth) {
  GameObject* gear = GameObject::Create("settingButton", rootObject);
  auto* a = gear->AddComponent<UIAnchor>();
  a->side = UIAnchor::Side::TopRight;
  a->offset = {-44, -44};
  Frames(1);
  // The plane is 480 wide at first: 240 - 44 = 196 and 400 - 44 = 356.
  EXPECT_EQ(Vec2(gear->transform().Position()), Vec2(196, 356));
  // A wider screen (1200 × 1920: a plane 500 wide) moves it out with the edge.
  runtime->GetInput().SetScreenSize({1200, 1920});
  Frames(1);
  EXPECT_EQ(Vec2(gear->transform().Position()), Vec2(206, 356));
  a->side = UIAnchor::Side::Bottom;
  a->offset = {0, 60};
  a->Reposition();
  EXPECT_EQ(Vec2(gear->transform().Position()), Vec2(0, -340));
}

TEST_F(AnchorTest, AnchorsToAWidgetAndKeepsZ) {
  GameObject* card = GameObject::Create("card", rootObject);
  card->transform().SetLocalPosition({50, 20, 0});
  auto* w = card->AddComponent<UIWidget>();
  w->SetSize(200, 100);
  GameObject* close = GameObject::Create("close", card);
  close->transform().SetLocalPosition({0, 0, 3});
  auto* a = close->AddComponent<UIAnchor>();
  a->SetContainer(w);
  a->side = UIAnchor::Side::TopRight;
  a->Reposition();
  // The card's top right corner is (50 + 100, 20 + 50); z is left at 3.
  EXPECT_EQ(close->transform().Position(), Vec3(150, 70, 3));
}

TEST_F(AnchorTest, StretchCoversThePlaneWithPadding) {
  GameObject* dim = GameObject::Create("backdrop", rootObject);
  auto* w = dim->AddComponent<UIWidget>();
  auto* s = dim->AddComponent<UIStretch>();
  s->padding = {4, 4};
  Frames(1);
  // Padding is added once to the size, not once a side: 480 + 4 and 800 + 4.
  EXPECT_EQ(w->Width(), 484);
  EXPECT_EQ(w->Height(), 804);
  runtime->GetInput().SetScreenSize({1080, 1920});
  s->style = UIStretch::Style::Horizontal;
  s->relativeSize = {0.5f, 1.0f};
  s->Resize();
  // The plane is now 450 wide, so 450 × 0.5 + 4 = 229. The horizontal style leaves the height
  // alone.
  EXPECT_EQ(w->Width(), 229);
  EXPECT_EQ(w->Height(), 804);
}

}  // namespace
}  // namespace uitest
