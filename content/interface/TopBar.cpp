// The top bar: the gold counter centred at the top and the settings gear in the top-right corner.
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "game/screens/UI_Menu.h"

namespace content::interface {

namespace {

using engine::ui::UIAnchor;
using engine::ui::UISprite;

namespace layout {
constexpr int kPanelDepth = 20;
// The counter hangs 32 below the top edge, leaving the screen below it to the flying ball.
constexpr Vec2 kCounterOffset{0.0f, -32.0f};
constexpr SpriteLayout kCounterBack{
    .sprite = "panel_dark", .size = {190, 52}, .depth = 1, .type = UISprite::Type::Sliced};
constexpr SpriteLayout kCoin{.sprite = "coin", .size = {40, 40}, .depth = 2, .at = {-68.0f, 0.0f}};
constexpr LabelLayout kGold{.fontSize = 32, .size = {130, 44}, .depth = 3, .at = {18.0f, 1.0f}};
// The gear sits in the top-right corner; its tap box is a little larger than the picture.
constexpr Vec2 kGearOffset{-38.0f, -40.0f};
constexpr SpriteLayout kGear{.sprite = "gear", .size = {56, 56}, .depth = 2};
constexpr Vec2 kGearTapBox{64.0f, 64.0f};
}  // namespace layout

}  // namespace

UI_Menu* BuildTopBar(GameObject* root) {
  GameObject* menu = Node("UI_Menu", root);
  Panel(menu, layout::kPanelDepth);
  GameObject* top = Node("Top", menu);
  Anchor(top, UIAnchor::Side::Top, layout::kCounterOffset);
  Sprite(top, "goldBack", layout::kCounterBack);
  Sprite(top, "goldIcon", layout::kCoin);
  engine::ui::UILabel* gold = Label(top, "goldLabel", "0", layout::kGold);
  gold->overflow = engine::ui::UILabel::Overflow::ShrinkContent;
  GameObject* gear = Node("settingObj", menu);
  Anchor(gear, UIAnchor::Side::TopRight, layout::kGearOffset);
  Sprite(gear, "gear", layout::kGear);
  gear->AddComponent<engine::ui::UICollider>()->SetBox(Vec2(0.0f), layout::kGearTapBox);

  auto* screen = menu->AddComponent<UI_Menu>();
  screen->goldLabel.Reset(gold);
  screen->settingObj.Reset(gear);
  return screen;
}

}  // namespace content::interface
