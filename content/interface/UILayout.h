#pragma once
// The small toolkit the interface's screen files are written with.
//
// The interface is laid out on the 800-high plane: origin at the centre, y up; wider screens add
// width at the sides, so anything that hugs an edge hangs from a UIAnchor. Every object lands on
// the interface layer and carries the name its screen's field has (automation scripts click and
// find objects by these names: docs/automation.md lists them).
//
// A screen file (TopBar.cpp, ResultDialog.cpp, ...) is laid out the same way each time:
//   1. `namespace layout { ... }` at the top: every position, size, depth and timing of the screen,
//      named, as SpriteLayout / LabelLayout entries and constants. Tuning a screen means editing
//      this table, not the code below it.
//   2. `Build<Screen>(GameObject* root)`: creates the objects in drawing order with the helpers
//      here, fills the screen component's references and returns the component. It is declared in
//      Screens.h and called from BuildGameInterface (GameInterface.cpp), which hands each screen
//      to the UIManager.
// A new screen is a new file in this shape plus one line in Screens.h and one in GameInterface.cpp.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"

namespace engine::ui {
class UILabel;
}

namespace content::interface {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// The layer the interface camera draws.
constexpr int kInterfaceLayer = 9;

// The palette.
inline const Vec4 kInk{0x1D / 255.0f, 0x29 / 255.0f, 0x39 / 255.0f, 1.0f};
inline const Vec4 kGold{1.0f, 0xC9 / 255.0f, 0x3C / 255.0f, 1.0f};
inline const Vec4 kWhite{1.0f};

// A widget's size in interface units.
struct Size {
  int w = 0;
  int h = 0;
};

// A sprite: the atlas picture, its size, its depth within its panel, its position from its
// parent's origin and how it fills its box.
struct SpriteLayout {
  const char* sprite = "";
  Size size;
  int depth = 0;
  Vec2 at{0.0f};
  engine::ui::UISprite::Type type = engine::ui::UISprite::Type::Simple;
};

// A label: its font size, its box, its depth and its position from its parent's origin.
struct LabelLayout {
  int fontSize = 0;
  Size size;
  int depth = 0;
  Vec2 at{0.0f};
};

// An empty object on the interface layer at `at` under `parent`.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 at = Vec2(0.0f));
// Gives a sprite its layout's picture, fill, size and depth.
void Apply(engine::ui::UISprite& sprite, const SpriteLayout& layout);
// A sprite (or a kind of sprite, such as one with a sheen) laid out as `layout` says.
template <class T = engine::ui::UISprite>
T* Sprite(GameObject* parent, const std::string& name, const SpriteLayout& layout) {
  T* s = Node(name, parent, layout.at)->AddComponent<T>();
  Apply(*s, layout);
  return s;
}
engine::ui::UILabel* Label(GameObject* parent, const std::string& name, const std::string& text,
                           const LabelLayout& layout);
// A label in the ink colour without an outline, for light cards.
engine::ui::UILabel* InkLabel(GameObject* parent, const std::string& name, const std::string& text,
                              const LabelLayout& layout);
// Makes `go` a panel: its widgets draw together, ordered by `depth` among the panels.
void Panel(GameObject* go, int depth);
void Anchor(GameObject* go, engine::ui::UIAnchor::Side side, Vec2 offset);
// A full-screen sliced sprite that follows the plane's size.
engine::ui::UISprite* FullScreen(GameObject* parent, const std::string& name, Vec4 color, int depth);

// A tween the screens play; it starts disabled so nothing moves on creation.
template <class T>
T* Tween(GameObject* go, float duration, engine::ui::UITweener::Method method = engine::ui::UITweener::Method::Linear) {
  T* t = go->AddComponent<T>();
  t->duration = duration;
  t->method = method;
  t->SetEnabled(false);
  return t;
}

}  // namespace content::interface
