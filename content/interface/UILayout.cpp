/*
 * Turns layout entries and plain arguments into objects and components under a given parent. Node
 * sets an object's layer and position; Label builds on it, and InkLabel and FullScreen adjust what
 * the other helpers return. The widgets come back as raw pointers so a screen can restyle them or
 * keep references.
 */
#include "content/interface/UILayout.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIStretch.h"

namespace content::interface {

using namespace engine::ui;

GameObject* Node(const std::string& name, GameObject* parent, Vec2 at) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(kInterfaceLayer);
  go->transform().SetLocalPosition({at.x, at.y, 0.0f});
  return go;
}

// Leaves `layout.at` unused: the Sprite template passes it to Node, so applying a layout to an
// existing sprite restyles it without moving it.
void Apply(UISprite& sprite, const SpriteLayout& layout) {
  sprite.SetSpriteName(layout.sprite);
  sprite.type = layout.type;
  sprite.SetSize(layout.size.w, layout.size.h);
  sprite.depth = layout.depth;
}

UILabel* Label(GameObject* parent, const std::string& name, const std::string& text, const LabelLayout& layout) {
  auto* l = Node(name, parent, layout.at)->AddComponent<UILabel>();
  l->SetFontSize(layout.fontSize);
  l->SetSize(layout.size.w, layout.size.h);
  l->SetText(text);
  l->depth = layout.depth;
  return l;
}

UILabel* InkLabel(GameObject* parent, const std::string& name, const std::string& text, const LabelLayout& layout) {
  UILabel* l = Label(parent, name, text, layout);
  l->color = kInk;
  l->effect = UILabel::Effect::None;
  return l;
}

void Panel(GameObject* go, int depth) {
  go->AddComponent<UIPanel>()->depth = depth;
}

// Adds a component on each call rather than updating an earlier one, so call it once per object.
void Anchor(GameObject* go, UIAnchor::Side side, Vec2 offset) {
  auto* a = go->AddComponent<UIAnchor>();
  a->side = side;
  a->offset = offset;
}

UISprite* FullScreen(GameObject* parent, const std::string& name, Vec4 color, int depth) {
  // Sized to the virtual plane; the stretch keeps it covering wider and taller screens.
  constexpr SpriteLayout kPlane{.sprite = "white", .size = {480, 800}, .depth = 0, .type = UISprite::Type::Sliced};
  // The shared entry is constexpr, so the caller's depth goes into a copy.
  SpriteLayout layout = kPlane;
  layout.depth = depth;
  UISprite* s = Sprite(parent, name, layout);
  s->color = color;
  auto* stretch = s->gameObject().AddComponent<UIStretch>();
  stretch->style = UIStretch::Style::Both;
  stretch->padding = Vec2(8.0f);
  return s;
}

}  // namespace content::interface
