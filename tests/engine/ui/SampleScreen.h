/*
 * Builds two overlapping screens from small helpers that create an object, attach a widget and set
 * its size and depth. Build puts each screen on its own panel under the given root and returns
 * pointers to the parts a caller may want to change. Positions are relative to the parent, with y
 * up. Items at the sides follow halfWidth, while those in the middle keep fixed offsets.
 */
#pragma once
// A main screen and a result dialog built from the toolkit, laid out like the game's (top bar,
// entry buttons, upgrade panel, distance bars, dialog card): what the render test looks at and
// the benchmark draws.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace sample {

using namespace engine;
using namespace engine::ui;

// Splits 0xRRGGBB into channels of 0..1, with alpha passed separately: 0x38C95A gives 56, 201 and
// 90, each over 255.
inline Vec4 Hex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// The base for buttons, bars and icons. `sliced` picks the Sliced type for art that is stretched
// to other sizes; otherwise the sprite is Simple.
inline UISprite* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos, int w, int h,
                        int depth, bool sliced = false) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetLocalPosition(Vec3(pos, 0));
  auto* s = o->AddComponent<UISprite>();
  s->SetSpriteName(sprite);
  s->type = sliced ? UISprite::Type::Sliced : UISprite::Type::Simple;
  s->SetSize(w, h);
  s->depth = depth;
  return s;
}

inline UILabel* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, int w, int h,
                      int size, int depth, Vec4 color = Vec4(1.0f), bool outline = true) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetLocalPosition(Vec3(pos, 0));
  auto* l = o->AddComponent<UILabel>();
  l->SetSize(w, h);
  l->SetFontSize(size);
  l->SetText(text);
  l->depth = depth;
  l->color = color;
  l->effect = UILabel::Effect::None;
  if (outline) {
    l->effect = UILabel::Effect::OutlineAndShadow;
    // The outline grows with the text but is at least 1.5: size 34 gives 2.72, while size 16 would
    // give 1.28 and is raised. The shadow follows the same pattern, with a negative y so that it
    // falls below the letters.
    l->outlineWidth = std::max(1.5f, size * 0.08f);
    l->shadowOffset = {0.0f, -std::max(1.5f, size * 0.06f)};
  }
  return l;
}

// The background is the button: the collider sits on its object, and the caption is a child one
// depth higher so that it draws on top. Callers can hang further parts on the returned object.
inline GameObject* Button(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos, int w,
                          int h, int depth, const std::string& text, int textSize) {
  UISprite* bg = Sprite(parent, name, sprite, pos, w, h, depth, true);
  bg->gameObject().AddComponent<UICollider>();
  // The caption is inset by 24 and 16 units and raised by 3. With an empty text no label is made
  // and textSize goes unused.
  if (!text.empty()) Label(&bg->gameObject(), "Label", text, {0, 3}, w - 24, h - 16, textSize, depth + 1);
  return &bg->gameObject();
}

// Plain pointers into the scene: the struct deletes nothing, so they hold only while the objects
// exist.
struct Screens {
  GameObject* main = nullptr;
  GameObject* dialog = nullptr;
  UIProgressBar* distance = nullptr;
  UIProgressBar* record = nullptr;
  UISprite* judgement = nullptr;
};

// Builds both screens under the root; the plane is 800 high and `halfWidth` × 2 wide.
inline Screens Build(GameObject* rootObject, float halfWidth = 240.0f) {
  // The default halfWidth of 240 fits a plane 480 wide; a 1080 by 1920 screen has a plane of 450
  // and needs 225.
  Screens s;
  s.main = GameObject::Create("MainScreen", rootObject);
  s.main->AddComponent<UIPanel>()->depth = 1;
  GameObject* m = s.main;
  const float top = 400.0f, bottom = -400.0f;

  // Top bar: gold in the middle, settings at the right.
  Sprite(m, "GoldBack", "panel_dark", {0, top - 42}, 190, 52, 0, true);
  Sprite(m, "GoldIcon", "coin", {-72, top - 42}, 44, 44, 1);
  Label(m, "GoldLabel", "12480", {12, top - 40}, 130, 40, 34, 2);
  Button(m, "settingButton", "gear", {halfWidth - 44, top - 44}, 60, 60, 1, "", 0);

  // Entry buttons: ball collection and missions on the left, characters and arrows on the right.
  const char* left[] = {"icon_ball", "icon_mission"};
  const char* leftNames[] = {"ballButton", "missionButton"};
  const char* right[] = {"icon_character", "icon_arrow"};
  const char* rightNames[] = {"characterButton", "arrowButton"};
  for (int i = 0; i < 2; ++i) {
    // The two rows are centred 140 and 232 below the top edge, at y 260 and 168.
    Button(m, leftNames[i], left[i], {-halfWidth + 46, top - 140 - 92.0f * i}, 72, 72, 1, "", 0);
    Button(m, rightNames[i], right[i], {halfWidth - 46, top - 140 - 92.0f * i}, 72, 72, 1, "", 0);
  }
  // Sits on the upper right corner of the mission button, whose depth of 1 it has to exceed.
  Sprite(m, "MissionBadge", "badge", {-halfWidth + 72, top - 208}, 26, 26, 3);

  // Distance bars during a kick.
  auto bar = [&](const char* name, const char* fill, float y, UIProgressBar*& out) {
    UISprite* back = Sprite(m, name, "bar_bg", {0, y}, 300, 26, 4, true);
    UISprite* fg = Sprite(&back->gameObject(), "Fill", fill, {-146, 0}, 292, 18, 5, true);
    // With a left pivot at x -146 the fill spans -146..146 and leaves a rim of 4 units inside the
    // 300-wide back. It also shrinks from the right as the value falls.
    fg->pivot = Pivot::Left;
    out = back->gameObject().AddComponent<UIProgressBar>();
    out->SetForeground(fg);
  };
  bar("curDistanceSlider", "bar_fill", top - 112, s.distance);
  bar("recordSlider", "bar_record", top - 146, s.record);
  s.distance->SetValue(0.42f);
  s.record->SetValue(0.66f);
  Label(m, "curDisLabel", "214m", {-120, top - 112}, 80, 24, 20, 6);
  Label(m, "unlockLabel", "500m", {120, top - 112}, 80, 24, 20, 6);
  s.judgement = Sprite(m, "evaluateSprite", "perfect", {0, 140}, 300, 85, 7);

  // Upgrade panel: page card above three tabs.
  Sprite(m, "UpgradePage", "panel", {0, bottom + 160}, static_cast<int>(halfWidth * 2) - 24, 170, 0, true);
  Label(m, "LevelLabel", "Level 12", {-100, bottom + 210}, 180, 36, 30, 2, Hex(0x1D2939), false);
  Label(m, "EffectLabel", "+35%", {-100, bottom + 170}, 180, 30, 26, 2, Hex(0x38C95A), false);
  Label(m, "PriceLabel", "~$ 1200", {-100, bottom + 130}, 180, 30, 26, 2, Hex(0xE39B17), false);
  Button(m, "upgradeButton", "button_accent", {95, bottom + 165}, 190, 96, 1, "UPGRADE", 30);
  const char* tabs[] = {"Strength", "Speed", "Bounce"};
  const char* tabIcons[] = {"icon_strength", "icon_speed", "icon_bounce"};
  // At the default width this is (480 - 24) / 3 = 152, which puts the tab centres at x -152, 0 and
  // 152. Each tab is drawn 6 units narrower to leave a gap.
  const float tabW = (halfWidth * 2 - 24) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    const float x = -halfWidth + 12 + tabW * (i + 0.5f);
    GameObject* tab = Button(m, std::string("tab") + tabs[i], i == 0 ? "tab_on" : "tab_off", {x, bottom + 40},
                             static_cast<int>(tabW) - 6, 70, 0, "", 0);
    Sprite(tab, "Icon", tabIcons[i], {-tabW * 0.28f, 2}, 40, 40, 2);
    Label(tab, "Name", tabs[i], {tabW * 0.12f, 2}, static_cast<int>(tabW * 0.6f), 30, 22, 2, Hex(0x1D2939), false);
  }

  // The result dialog over a dimmed backdrop.
  s.dialog = GameObject::Create("UI_Accounts", rootObject);
  // Panel depth 10 against 1 keeps the whole dialog above the main screen, whatever the widget
  // depths inside either.
  s.dialog->AddComponent<UIPanel>()->depth = 10;
  GameObject* d = s.dialog;
  // Four units larger than the plane both ways, so it overlaps the edges by 2 on each side.
  UISprite* dim = Sprite(d, "Backdrop", "white", {0, 0}, static_cast<int>(halfWidth * 2) + 4, 804, 0);
  dim->color = Vec4(0.05f, 0.08f, 0.12f, 0.55f);
  // Catches touches that miss the dialog's buttons, which would otherwise reach the main screen
  // behind. Its depth of 0 keeps it below those buttons.
  dim->gameObject().AddComponent<UICollider>();
  Sprite(d, "Card", "panel", {0, 20}, 380, 380, 1, true);
  Sprite(d, "Glow", "glow", {0, 190}, 170, 170, 2);
  Sprite(d, "Cup", "coin", {0, 190}, 96, 96, 3);
  Label(d, "typeLabel", "this kick", {0, 112}, 300, 40, 34, 4, Hex(0x1D2939), false);
  Label(d, "gold_Label", "2500k", {0, 52}, 300, 70, 64, 4, Hex(0xFFC93C));
  Button(d, "collectButton", "button_g01", {0, -40}, 300, 84, 4, "Collect ~$ 2500k", 30);
  // Made without a caption so that it can hold an icon and a label side by side, both at depth 6
  // to draw over the button's 4.
  GameObject* dbl = Button(d, "doubleButton", "button_o_01", {0, -126}, 300, 70, 4, "", 0);
  Sprite(dbl, "Video", "video", {-92, 3}, 44, 34, 6);
  Label(dbl, "Label", "x2", {20, 3}, 120, 44, 34, 6);
  Button(d, "closeButton", "close", {168, 188}, 52, 52, 5, "", 0);
  return s;
}

}  // namespace sample
