// A sprite with its own material (the flowing-light sheen) draws through that material.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

using namespace engine;
using namespace engine::ui;

TEST(UIOwnMaterial, SheenMaterialBrightensItsBand) {
  std::string why;
  auto window = testgl::OpenWindow(&why, 480, 800);
  // Without a window there is nothing to draw into, so the test is skipped with the reason rather
  // than failed.
  if (!window) GTEST_SKIP() << why;
  Runtime runtime;
  auto* renderer = runtime.AddSystem(std::make_unique<Renderer>([&] { return window->DrawableSize(); }));
  window->PumpEvents(runtime.GetInput());
  UIRenderer::Install(*renderer);
  ASSERT_TRUE(UIAtlas::Default());

  GameObject* root = GameObject::Create("UI Root");
  root->AddComponent<UIRoot>();
  auto* s = GameObject::Create("sheen", root)->AddComponent<UISprite>();
  s->SetSpriteName("white");
  s->SetSize(300, 100);
  // A tint of 0.4 comes out as 0.4 × 255 = 102, the value expected at the edge, and leaves the
  // band room to brighten.
  s->color = Vec4(0.4f, 0.4f, 0.4f, 1.0f);
  // The sprite's rectangle inside the atlas, as fractions (y counted from the bottom).
  const UISpriteData* d = s->Data();
  ASSERT_NE(d, nullptr);
  const float W = static_cast<float>(s->Atlas()->Image()->size.x), H = static_cast<float>(s->Atlas()->Image()->size.y);
  auto m = Material::Create("UI/Sheen");
  m->SetFloat("_WidthRate", d->width / W);
  m->SetFloat("_HeightRate", d->height / H);
  m->SetFloat("_XOffset", d->x / W);
  // The atlas counts y from the top and the material from the bottom, so the offset is that of the
  // sprite's lower edge. With H = 256, y = 100 and height 20 it is 136 / 256 = 0.53.
  m->SetFloat("_YOffset", (H - d->y - d->height) / H);
  m->SetFloat("_FlowLightOffset", 0.5f);
  m->SetFloat("_FlowLightPower", 1.0f);
  s->material = m;
  int rendered = 0;
  s->onRender = [&](UIDrawCall&) { ++rendered; };
  runtime.RunFrames(2);
  EXPECT_GE(rendered, 2);

  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
  // Pixels are four bytes each, row after row, with red first.
  auto red = [&](int x, int y) { return static_cast<int>(rgba[(static_cast<size_t>(y) * w + x) * 4]); };
  // The sprite is 300 wide around x = 240, so it starts at 90. The edge sample at 92 lies just
  // inside it, away from the band in the middle.
  const int edge = red(240 - 148, 400), middle = red(240, 400);
  EXPECT_NEAR(edge, 102, 20) << "outside the band the sprite keeps its tint";
  EXPECT_GT(middle, edge + 80) << "the band brightens the middle";
}

}  // namespace
