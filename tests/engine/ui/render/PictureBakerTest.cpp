// Pictures of 3D objects baked into an atlas page and drawn as sprites the right way up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIPictureBaker.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Hangs one mesh under the parent at a local position. The material is plain white, so the colour
// seen in a picture is the one built into the mesh.
GameObject* Part(GameObject* parent, std::shared_ptr<Mesh> mesh, Vec3 at) {
  GameObject* o = GameObject::Create("part", parent);
  o->transform().SetLocalPosition(at);
  auto* r = o->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  auto m = Material::Create("Unlit/Color");
  m->SetColor("_Color", Color::White());
  r->SetSharedMaterial(m);
  return o;
}

TEST(PictureBaker, BakesPicturesTheRightWayUp) {
  std::string why;
  auto window = testgl::OpenWindow(&why, 480, 800);
  if (!window) GTEST_SKIP() << why;
  Runtime runtime;
  auto* renderer = runtime.AddSystem(std::make_unique<Renderer>([&] { return window->DrawableSize(); }));
  window->PumpEvents(runtime.GetInput());
  UIRenderer::Install(*renderer);

  // Red on top, green below, far from everything else.
  GameObject* subject = GameObject::Create("subject");
  subject->transform().SetPosition({0, -500, 0});
  Part(subject, MeshBuilder::Sphere(0.4f, 16, 12, Color(1, 0, 0)), {0, 0.5f, 0});
  Part(subject, MeshBuilder::Box(Vec3(0.8f), Color(0, 1, 0)), {0, -0.5f, 0});
  GameObject* other = GameObject::Create("other");
  // 50 units to the side of the first subject, so that neither gets into the other's picture.
  other->transform().SetPosition({50, -500, 0});
  Part(other, MeshBuilder::Box(Vec3(1.5f), Color(0, 0, 1)), {0, 0, 0});

  GameObject* bakerObject = GameObject::Create("baker");
  auto* baker = bakerObject->AddComponent<UIPictureBaker>();
  baker->Add("tuBiao_1", subject, 1.0f);
  baker->Add("tuBiao_2", other, 1.0f);
  int done = 0;
  // The count shows that the callback runs once for the whole bake, not once for each picture.
  baker->Bake([&](std::shared_ptr<UIAtlas> atlas) {
    ++done;
    EXPECT_TRUE(atlas->HasSprite("tuBiao_2"));
  });
  runtime.RunFrames(2);
  ASSERT_TRUE(baker->IsBaked());
  EXPECT_EQ(done, 1);
  // The pictures are taken: the subjects can go.
  DestroyImmediate(subject);
  DestroyImmediate(other);

  // Both subjects are gone before the interface is built, so what the sprites show can only come
  // from the atlas page.
  GameObject* root = GameObject::Create("UI Root");
  root->AddComponent<UIRoot>();
  auto show = [&](const char* name, Vec2 at) {
    GameObject* o = GameObject::Create(name, root);
    o->transform().SetLocalPosition(Vec3(at, 0));
    auto* s = o->AddComponent<UISprite>();
    // The baked names exist in the baker's own atlas, so the sprite has to be pointed at it rather
    // than left on the default.
    s->SetAtlas(baker->Atlas());
    s->SetSpriteName(name);
    s->SetSize(200, 200);
  };
  // At 200 wide and centred on −110 and 110, the two pictures leave a gap of 20 between them and
  // fit the 480 wide screen.
  show("tuBiao_1", {-110, 0});
  show("tuBiao_2", {110, 0});
  runtime.RunFrames(1);
  if (const char* dir = std::getenv("LONGSHOT_RENDER_SHOTS"))
    renderer->SaveScreenshot(std::string(dir) + "/ui_pictures.png");
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
  // Plane point to pixel, with y turned over: (−110, 50) reads the pixel (130, 350).
  auto at = [&](Vec2 plane) {
    const int x = static_cast<int>(240 + plane.x), y = static_cast<int>(400 - plane.y);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  // The samples lie 50 above and 50 below the centre of the first picture, in the sphere and in
  // the box. A picture baked upside down would swap red and green and fail.
  const glm::ivec3 top = at({-110, 50}), bottom = at({-110, -50}), blue = at({110, 0});
  EXPECT_GT(top.r, 200) << "red sphere on top";
  EXPECT_LT(top.g, 60);
  EXPECT_GT(bottom.g, 200) << "green box below";
  EXPECT_LT(bottom.r, 60);
  EXPECT_GT(blue.b, 200);
}

// Here Add gets a function instead of a finished object. The baker calls it when the picture's
// turn comes and destroys the result afterwards, so a long list never has all its subjects in the
// scene together.
TEST(PictureBaker, TakesMadeSubjectsAFewAFrameAndDestroysThemAfter) {
  std::string why;
  auto window = testgl::OpenWindow(&why, 480, 800);
  if (!window) GTEST_SKIP() << why;
  Runtime runtime;
  auto* renderer = runtime.AddSystem(std::make_unique<Renderer>([&] { return window->DrawableSize(); }));
  window->PumpEvents(runtime.GetInput());
  UIRenderer::Install(*renderer);

  // Three pictures, one a frame: red, green, blue boxes made when their turn comes.
  GameObject* bakerObject = GameObject::Create("baker");
  auto* baker = bakerObject->AddComponent<UIPictureBaker>();
  baker->picturesPerFrame = 1;
  const Color colors[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  // These references read as null once their object is destroyed, which is how the test counts the
  // living subjects.
  std::vector<Ref<GameObject>> made;
  int alive = 0, mostAlive = 0;
  for (int i = 0; i < 3; ++i)
    baker->Add("box" + std::to_string(i), [&, i]() -> UIPictureBaker::Subject {
      GameObject* subject = GameObject::Create("subject");
      subject->transform().SetPosition({20.0f * i, -500, 0});
      Part(subject, MeshBuilder::Box(Vec3(1.5f), colors[i]), {0, 0, 0});
      made.emplace_back(subject);
      return {subject, 1.0f};
    });
  int done = 0;
  baker->Bake([&](std::shared_ptr<UIAtlas>) { ++done; });
  // The count is taken before each frame, so it sees what earlier frames left behind. Six frames
  // are a limit that keeps a stuck bake from looping for ever; three pictures at one a frame need
  // at least three.
  for (int frame = 0; frame < 6 && !done; ++frame) {
    alive = 0;
    for (auto& m : made) alive += m.Get() ? 1 : 0;
    mostAlive = std::max(mostAlive, alive);
    runtime.RunFrames(1);
  }
  ASSERT_EQ(done, 1);
  EXPECT_EQ(mostAlive, 1) << "one subject at a time";
  // One more frame lets the last subject go before the references are checked.
  runtime.RunFrames(1);
  for (auto& m : made) EXPECT_FALSE(m.Get()) << "destroyed once taken";

  GameObject* root = GameObject::Create("UI Root");
  root->AddComponent<UIRoot>();
  for (int i = 0; i < 3; ++i) {
    GameObject* o = GameObject::Create("shown", root);
    o->transform().SetLocalPosition(Vec3(-150.0f + 150.0f * i, 0, 0));
    auto* s = o->AddComponent<UISprite>();
    s->SetAtlas(baker->Atlas());
    s->SetSpriteName("box" + std::to_string(i));
    s->SetSize(120, 120);
  }
  runtime.RunFrames(1);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
  for (int i = 0; i < 3; ++i) {
    const int x = 240 - 150 + 150 * i, y = 400;
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    EXPECT_GT(p[i], 200) << "picture " << i << " shows its own box";
    // Channel i is the box's own colour and the next one must be dark. For the blue box, i = 2,
    // the next channel wraps round to red.
    EXPECT_LT(p[(i + 1) % 3], 60);
  }
}

}  // namespace
