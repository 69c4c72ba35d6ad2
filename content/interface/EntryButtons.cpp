// The entry buttons of the selection screens: balls and missions down the left side, players and
// arrows down the right. The screen behind a button takes it over when it is built; until then the
// button only keeps the tap from kicking.
#include <string>

#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"

namespace content::interface {

namespace {

using engine::ui::UIAnchor;
using engine::ui::UITweener;

namespace layout {
constexpr int kPanelDepth = 15;
// The two columns hang 50 in from the side edges.
constexpr Vec2 kLeftColumn{50.0f, 0.0f};
constexpr Vec2 kRightColumn{-50.0f, 0.0f};
constexpr SpriteLayout kIcon{.size = {68, 68}, .depth = 2};
constexpr LabelLayout kCaption{.fontSize = 18, .size = {96, 24}, .depth = 3, .at = {0.0f, -44.0f}};
// The tap box covers the icon and its caption.
constexpr Vec2 kTapBoxCentre{0.0f, -10.0f};
constexpr Vec2 kTapBox{76.0f, 96.0f};
// While a kick runs the buttons slide this far out over their edge.
constexpr float kSlideTime = 0.3f;
constexpr float kSlideOut = 120.0f;
constexpr float kUpperRow = 200.0f;
constexpr float kLowerRow = 80.0f;
}  // namespace layout

enum class Column { Left, Right };

struct Entry {
  const char* name;
  const char* icon;
  const char* caption;
  Column column;
  float y;
};

constexpr Entry kEntries[] = {
    {"ballButton", "icon_ball", "Balls", Column::Left, layout::kUpperRow},
    {"missionButton", "icon_mission", "Missions", Column::Left, layout::kLowerRow},
    {"characterButton", "icon_character", "Players", Column::Right, layout::kUpperRow},
    {"arrowButton", "icon_arrow", "Arrows", Column::Right, layout::kLowerRow},
};

GameObject* EntryButton(GameObject* column, const Entry& entry, float slideX) {
  const std::string name = entry.name;
  GameObject* holder = Node(name + "Holder", column, {0.0f, entry.y});
  GameObject* button = Node(name, holder);
  SpriteLayout icon = layout::kIcon;
  icon.sprite = entry.icon;
  Sprite(button, "icon", icon);
  Label(button, "caption", entry.caption, layout::kCaption);
  button->AddComponent<engine::ui::UICollider>()->SetBox(layout::kTapBoxCentre, layout::kTapBox);
  auto* slide = Tween<engine::ui::TweenPosition>(button, layout::kSlideTime, UITweener::Method::EaseInOut);
  slide->from = Vec3(0.0f);
  slide->to = Vec3(slideX, 0.0f, 0.0f);
  return button;
}

}  // namespace

std::vector<GameObject*> BuildEntryButtons(GameObject* root) {
  GameObject* entries = Node("EntryButtons", root);
  Panel(entries, layout::kPanelDepth);
  GameObject* left = Node("Left", entries);
  Anchor(left, UIAnchor::Side::Left, layout::kLeftColumn);
  GameObject* right = Node("Right", entries);
  Anchor(right, UIAnchor::Side::Right, layout::kRightColumn);
  std::vector<GameObject*> buttons;
  for (const Entry& entry : kEntries) {
    const bool onLeft = entry.column == Column::Left;
    buttons.push_back(EntryButton(onLeft ? left : right, entry, onLeft ? -layout::kSlideOut : layout::kSlideOut));
  }
  return buttons;
}

}  // namespace content::interface
