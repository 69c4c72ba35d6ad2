/*
 * Sets up a complete interface scene for tests without real fonts or textures. SetUp installs a
 * fake atlas and a fake font as the defaults, then creates the root, under which the helpers put
 * buttons and panels. Pointer helpers take points on the interface plane, with the origin in the
 * centre and y up, turn them into screen pixels, queue them on the runtime's input and run a frame
 * so that they take effect.
 */
#pragma once
#include <memory>

#include "RuntimeTest.h"
#include "engine/input/Input.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// A monospaced font: every glyph advances 10 at base size 10, ascent 8, descent 2, line 12.
class FakeFont : public UIFont {
 public:
  float BaseSize() const override { return 10.0f; }
  float Ascent() const override { return 8.0f; }
  float Descent() const override { return 2.0f; }
  float LineHeight() const override { return 12.0f; }
  // A space succeeds with an empty quad, so it takes up width but draws nothing. A tab returns
  // false, which gives tests a character the font does not have.
  bool GetGlyph(char32_t c, UIGlyph& out) override {
    out.advance = 10.0f;
    out.quad = c == U' ' ? Rect{} : Rect{0, -2, 8, 8};
    out.uv = {0, 1, 1, 0};
    return c != U'\t';
  }
  UIImage* Image() override { return &image; }
  UIImage image;
};

// A small atlas with a few sprites, installed as the default.
inline std::shared_ptr<UIAtlas> MakeAtlas() {
  auto atlas = std::make_shared<UIAtlas>();
  atlas->Image()->size = {256, 256};
  atlas->AddSprite({"button", 0, 0, 100, 50, 10, 10, 10, 10});
  atlas->AddSprite({"coin", 100, 0, 32, 32});
  atlas->AddSprite({"bar", 0, 100, 200, 20});
  return atlas;
}

// A runtime with one interface root at 480 × 800.
class UITest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Px relies on this exact size: at 480 × 800 one plane unit is one pixel.
    runtime->GetInput().SetScreenSize({480, 800});
    atlas = MakeAtlas();
    UIAtlas::SetDefault(atlas);
    font = std::make_shared<FakeFont>();
    UIFont::SetDefault(font);
    rootObject = GameObject::Create("UI Root");
    root = rootObject->AddComponent<UIRoot>();
    Frames(1);
  }
  void TearDown() override {
    // The defaults are static and would outlast the test, so they are cleared here, after the base
    // class has taken down its own part.
    RuntimeTest::TearDown();
    UIAtlas::SetDefault(nullptr);
    UIFont::SetDefault(nullptr);
  }

  // A sprite with a collider at a plane position (origin centre, y up).
  GameObject* Button(const char* name, Vec2 pos, Vec2 size, int depth = 0, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : rootObject);
    o->transform().SetLocalPosition(Vec3(pos, 0));
    auto* s = o->AddComponent<UISprite>();
    s->SetSpriteName("button");
    s->type = UISprite::Type::Sliced;
    s->SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    s->depth = depth;
    o->AddComponent<UICollider>();
    return o;
  }
  GameObject* Panel(const char* name, int depth, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : rootObject);
    o->AddComponent<UIPanel>()->depth = depth;
    return o;
  }

  // Plane point → screen pixels at 480 × 800.
  static Vec2 Px(Vec2 plane) { return {plane.x + 240.0f, 400.0f - plane.y}; }
  // Only queues the event; nothing reacts until a frame runs.
  void Feed(InputEvent::Kind kind, Vec2 plane) { runtime->GetInput().Feed({kind, Px(plane)}); }
  void Press(Vec2 plane) {
    Feed(InputEvent::Kind::PointerDown, plane);
    Frames(1);
  }
  void Move(Vec2 plane) {
    Feed(InputEvent::Kind::PointerMove, plane);
    Frames(1);
  }
  void Release(Vec2 plane) {
    Feed(InputEvent::Kind::PointerUp, plane);
    Frames(1);
  }
  // Both events arrive within one frame, unlike Press followed by Release, which spend a frame
  // each.
  void Tap(Vec2 plane) {
    Feed(InputEvent::Kind::PointerDown, plane);
    Feed(InputEvent::Kind::PointerUp, plane);
    Frames(1);
  }

  std::shared_ptr<UIAtlas> atlas;
  std::shared_ptr<FakeFont> font;
  GameObject* rootObject = nullptr;
  UIRoot* root = nullptr;
};

}  // namespace uitest
