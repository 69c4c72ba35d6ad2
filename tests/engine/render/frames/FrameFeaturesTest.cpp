// Smaller scenes in a real window, one feature each, checked on the read-back frame.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/Runtime.h"
#include "tests/engine/render/frames/SharedWindowSuite.h"
#include "tests/engine/render/frames/TestScene.h"

namespace {

using namespace engine;

// Each test gets its own runtime, renderer and camera, while the window comes from the shared
// suite. A test builds a scene, calls Render() to run frames and copy the result into pixels_,
// then samples it through At(). Sampling therefore shows the last rendered frame, not later
// changes to the scene.
class FrameFeaturesTest : public testgl::SharedWindowSuite {
 protected:
  void SetUp() override {
    SharedWindowSuite::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be tested here
    // before anything uses the window. TearDown still runs after a skip, with runtime_ null, which
    // reset() accepts.
    if (IsSkipped()) return;
    runtime_ = std::make_unique<Runtime>();
    // The runtime owns the renderer and renderer_ only points at it. The size is passed as a
    // callback, so the renderer asks the window for it instead of holding a fixed number.
    renderer_ = runtime_->AddSystem(std::make_unique<Renderer>([] { return window_->DrawableSize(); }));
    // These settings are static and outlive a test, so they are put back to defaults before the
    // scene is made. Fog is then turned off because it would tint the flat colours the tests
    // compare.
    RenderSettings::Reset();
    RenderSettings::fog = false;
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // Ten units back and looking along +z, so a shape at the origin shows its -z face. That is why
    // many samples below are taken at minus half the shape's depth.
    go->transform().SetPosition(Vec3(0, 0, -10));
    camera_ = go->AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    // Opaque black, so a pixel nothing was drawn on reads as zero in the three colour channels.
    camera_->backgroundColor = Color(0, 0, 0, 1);
  }
  void TearDown() override {
    // renderer_ points into the runtime and is dead after this line. The two calls below clear
    // static state, such as the _ShadowLightness global set by the projector test, which would
    // otherwise reach the next test.
    runtime_.reset();
    RenderSettings::Reset();
    Shader::ClearGlobals();
  }
  // Runs whole frames at a fixed 1/60 s step, then reads back once, so only the last frame is
  // kept. It also fills width_ and height_, which At() needs. ASSERT_TRUE leaves this helper only,
  // not the calling test.
  void Render(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_->Frame(1.0f / 60.0f);
    ASSERT_TRUE(renderer_->ReadPixels(pixels_, width_, height_));
  }
  // Rows run from the top of the screen down, four bytes per pixel. With a width of 480, At(10,
  // 790) starts at byte (790 * 480 + 10) * 4 = 1516840. The point must lie inside the frame and
  // Render() must have run. Alpha is not read and is reported as 1.
  Color At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, 1.0f);
  }
  // Projects with the main camera as it stands now, so the camera must not have moved since
  // Render(). The point must be in view, and the result is whatever was drawn at that pixel, even
  // if something nearer covers the point.
  Color At(Vec3 world) const {
    const Vec3 s = camera_->WorldToScreenPoint(world);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // Unlit, so the colour reads back as given, without any light in the scene. Each call makes a
  // separate material; tests that count batches keep one and share it between shapes.
  static std::shared_ptr<Material> Flat(Color c) {
    auto m = Material::Create("Unlit/Color");
    m->SetColor("_Color", c);
    return m;
  }
  // Compares channel by channel and ignores alpha. The default tolerance of 0.03 is a little over
  // 7 steps out of 255.
  static bool Near(const Color& a, const Color& b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  std::unique_ptr<Runtime> runtime_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
  // RGBA bytes of the last frame, top row first. Each Render() overwrites them, so a test that
  // compares two frames has to copy the first.
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

TEST_F(FrameFeaturesTest, EveryBuiltinShaderCompilesPlainAndSkinned) {
  // Made before the first program is built, so that messages logged during compilation are caught.
  LogCapture log;
  GlBackend gl;
  for (std::string_view name : BuiltinShaders::Names()) {
    auto shader = Shader::Find(name);
    ASSERT_NE(shader, nullptr);
    // Every sub-shader is built twice, with and without skinning, since a fault may sit in one
    // variant only.
    for (size_t sub = 0; sub < shader->SubShaders().size(); ++sub)
      for (bool skinned : {false, true})
        EXPECT_NE(gl.Program(*shader, sub, skinned), nullptr) << name << " " << skinned;
  }
  EXPECT_FALSE(log.Contains("does not")) << (log.Lines().empty() ? "" : log.Lines().front().text);
}

TEST_F(FrameFeaturesTest, BentWorldLowersFarThingsByTheStrengthAtTheDistance) {
  // A marker 58 units ahead drops by (58 / distance)² × strength: 1 unit in both settings.
  camera_->transform().SetPosition(Vec3(0));
  // The marker is 0.5 high, so a drop of one unit takes it completely clear of the pixel it
  // covered before.
  auto* marker = testgl::AddShape(MeshBuilder::Box(Vec3(2, 0.5f, 0.1f)), Vec3(0, 0, 58), Flat(Color(1, 1, 1)));
  Render();
  EXPECT_TRUE(Near(At(marker->transform().Position()), Color(1, 1, 1)));
  struct Case {
    float strength, distance;
  };
  // The first case gives (58 / 58)² * 1 = 1 and the second (58 / 116)² * 4 = 0.25 * 4 = 1. Equal
  // drops from different settings show that both values enter the formula, with the distance
  // squared.
  for (Case c : {Case{1.0f, 58.0f}, Case{4.0f, 116.0f}}) {
    WorldBend::Set(c.strength, c.distance);
    Render();
    // The projection in At() does not include the bend, so this samples where the marker would
    // stand in a flat world.
    EXPECT_TRUE(Near(At(marker->transform().Position()), Color(0, 0, 0)))
        << "moved away from where it stood, at " << c.strength << " / " << c.distance;
    EXPECT_TRUE(Near(At(marker->transform().Position() - Vec3(0, 1, 0)), Color(1, 1, 1)))
        << "one unit lower, at " << c.strength << " / " << c.distance;
  }
}

TEST_F(FrameFeaturesTest, ProjectorMultipliesByTheShadowLightnessAndItsFalloff) {
  // A white floor seen from above; a caster on layer 21 above it, a shadow rig looking straight down.
  camera_->transform().SetPosition(Vec3(0, 10, 0));
  camera_->transform().SetEulerAngles(Vec3(90, 0, 0));
  testgl::AddShape(MeshBuilder::Plane(40, 40, 8, 8), Vec3(0), Flat(Color(1, 1, 1)), testgl::kReceiverLayer);
  testgl::AddShape(MeshBuilder::Box(Vec3(1)), Vec3(0, 3, 0), Flat(Color(1, 1, 1)), testgl::kCasterLayer);
  // The main camera sees only the floor. Otherwise the caster, hanging between camera and floor,
  // would cover the shadow being measured.
  camera_->cullingMask = 1u << testgl::kReceiverLayer;
  // The shadow textures are 16-bit, as on the phones.
  auto shadowTex = RenderTexture::Create(128, 128, 0, TextureFormat::RGBA5551);
  GameObject* rig = GameObject::Create("ShadowProjecter");
  rig->transform().SetPosition(Vec3(0, 3, 0));
  rig->transform().SetEulerAngles(Vec3(90, 0, 0));
  auto* cam = rig->AddComponent<Camera>();
  cam->orthographic = true;
  // Half the height of the view, so with an aspect of 1 the rig covers 4 by 4 units. The projector
  // below uses the same size, which lines the texture up with the ground it was taken over.
  cam->orthographicSize = 2.0f;
  // The rig sits at the caster's own centre, so the near plane has to lie behind it. From y = 3
  // looking down, -2 to 2 covers y = 5 to 1, and the box spans 3.5 to 2.5.
  cam->nearClipPlane = -2.0f;
  cam->farClipPlane = 2.0f;
  cam->aspect = 1.0f;
  cam->clearFlags = CameraClearFlags::SolidColor;
  // White leaves the floor unchanged when multiplied, so texels without a caster cast no shadow.
  cam->backgroundColor = Color::White();
  cam->cullingMask = 1u << testgl::kCasterLayer;
  cam->targetTexture = shadowTex;
  // The caster's own material is white, the same as the background, and would leave no trace in
  // the texture. The replacement shader gives it the shadow's tone instead.
  cam->SetReplacementShader(Shader::Find("Shadow/FlatCaster"), "RenderType");
  auto* projector = rig->AddComponent<Projector>();
  projector->orthographicSize = 2.0f;
  projector->nearClipPlane = -0.36f;
  // The floor is 3 units below the rig, well within this range.
  projector->farClipPlane = 10.0f;
  // A set bit means the layer is skipped, the opposite of a culling mask, so the receiver's bit is
  // the only one left clear.
  projector->ignoreLayers = ~(1u << testgl::kReceiverLayer);
  projector->material = Material::Create("Projector/Multiply");
  projector->material->SetTexture("_ShadowTex", shadowTex);

  Shader::SetGlobalColor("_ShadowLightness", Color(0.7f, 0.7f, 0.7f, 0.0f));
  Render();
  EXPECT_NEAR(At(Vec3(0)).r, 0.7f, 0.02f) << "under the caster";
  // The projector reaches 2 units to each side, so (4, 4) is outside it, while x = 1.5 in the next
  // check is inside it but beyond the box's half width of 0.5.
  EXPECT_NEAR(At(Vec3(4, 0, 4)).r, 1.0f, 0.02f) << "outside the projector";
  EXPECT_NEAR(At(Vec3(1.5f, 0, 0)).r, 1.0f, 0.02f) << "inside the projector, beside the caster";
  Shader::SetGlobalColor("_ShadowLightness", Color(0.4f, 0.4f, 0.4f, 0.0f));
  Render();
  EXPECT_NEAR(At(Vec3(0)).r, 0.4f, 0.02f);
  // A fall-off ramp that is clear everywhere fades the shadow out completely.
  auto ramp = std::make_shared<Texture>(16, 1);
  for (int x = 0; x < 16; ++x) ramp->SetPixel(x, 0, Color(1, 1, 1, 0));
  projector->material->SetTexture("_FalloffTex", ramp);
  Render();
  EXPECT_NEAR(At(Vec3(0)).r, 1.0f, 0.02f);
}

TEST_F(FrameFeaturesTest, SkyBandsScrollWithTheirTextureOffset) {
  camera_->clearFlags = CameraClearFlags::Skybox;
  camera_->transform().SetPosition(Vec3(0));
  auto sky = Material::Create("Skybox/Gradient");
  // Left half of the band opaque red, right half clear.
  auto band = std::make_shared<Texture>(64, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) band->SetPixel(x, y, x < 32 ? Color(1, 0, 0, 1) : Color(0, 0, 0, 0));
  // Without blending between texels the edge between red and clear stays sharp, so samples near it
  // are plainly one or the other.
  band->filter = TextureFilter::Point;
  sky->SetTexture("_FrontTex", band);
  sky->SetFloat("_CloudHeight", 1.0f);
  RenderSettings::skybox = sky;
  Render();  // the first frame, when the textures are uploaded, already shows the band
  // Straight ahead, a little above the horizon: the middle of the front band (its u = 0.5 seam).
  const Color leftOfCentre = At(200, 390), rightOfCentre = At(280, 390);
  EXPECT_GT(leftOfCentre.r, 0.9f);
  EXPECT_LT(rightOfCentre.r, 0.9f);
  // Half a texture swaps the two halves: a point at u = 0.45 now reads 0.95, in the clear half,
  // and one at 0.55 reads 1.05, which wraps round to 0.05, in the red half.
  sky->SetTextureOffset("_FrontTex", Vec2(0.5f, 0.0f));
  Render();
  EXPECT_LT(At(200, 390).r, 0.9f) << "the band moved half a texture";
  EXPECT_GT(At(280, 390).r, 0.9f);
}

TEST_F(FrameFeaturesTest, StaticBatchDrawsTheSameFrameWithFewerCalls) {
  GameObject* root = GameObject::Create("Street");
  auto red = Flat(Color(1, 0, 0)), blue = Flat(Color(0, 0, 1));
  // Boxes of 0.8 on a grid with a spacing of 1 leave gaps of 0.2, so none overlap and the drawing
  // order cannot change the picture.
  auto box = MeshBuilder::Box(Vec3(0.8f));
  for (int i = 0; i < 20; ++i)
    testgl::AddShape(box, Vec3(static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 1.5f, 0),
                     i % 2 ? red : blue, 0, root);
  Render();
  const std::vector<uint8_t> before = pixels_;
  const int callsBefore = renderer_->LastFrameStats().drawCalls;
  EXPECT_EQ(callsBefore, 20);
  // The boxes alternate between two shared materials, ten each, and a batch holds one material,
  // hence two batches and then two draw calls in place of twenty.
  EXPECT_EQ(StaticBatching::Combine(root), 2);
  Render();
  EXPECT_EQ(renderer_->LastFrameStats().drawCalls, 2);
  int differing = 0;
  // Counts bytes that differ by more than 2, leaving room for rounding in the combined vertices.
  for (size_t i = 0; i < before.size(); ++i) differing += std::abs(before[i] - pixels_[i]) > 2;
  EXPECT_EQ(differing, 0);
}

TEST_F(FrameFeaturesTest, AStaticBatchLeavesOutThePartsTheCameraCannotSee) {
  // A row of boxes far wider than the view: the batch draws the ones in view, as the boxes did
  // on their own, and the same frame.
  GameObject* root = GameObject::Create("Row");
  auto red = Flat(Color(1, 0, 0));
  auto box = MeshBuilder::Box(Vec3(0.8f));
  for (int i = 0; i < 41; ++i) testgl::AddShape(box, Vec3(static_cast<float>(i - 20), 0, 0), red, 0, root);
  Render();
  const std::vector<uint8_t> before = pixels_;
  const int trianglesBefore = renderer_->LastFrameStats().triangles;
  // A box has 12 triangles, so the whole row would be 41 * 12 = 492. A lower count shows that
  // boxes were culled one by one before combining.
  EXPECT_LT(trianglesBefore, 41 * 12) << "the boxes out of view were culled";
  ASSERT_EQ(StaticBatching::Combine(root), 1);
  Render();
  // An equal count means the batch still culls by its original parts. Tested as one object, it
  // would draw all 492 triangles as soon as any of it was in view.
  EXPECT_EQ(renderer_->LastFrameStats().triangles, trianglesBefore);
  EXPECT_EQ(renderer_->LastFrameStats().drawCalls, 1) << "the parts in view are one run";
  int differing = 0;
  for (size_t i = 0; i < before.size(); ++i) differing += std::abs(before[i] - pixels_[i]) > 2;
  EXPECT_EQ(differing, 0);
  // Turned to look along the row's end, the batch draws only what is now in view.
  camera_->transform().SetPosition(Vec3(-30, 0, -10));
  Render();
  EXPECT_LT(renderer_->LastFrameStats().triangles, trianglesBefore);
}

TEST_F(FrameFeaturesTest, TheSkyFillsWhatOpaqueThingsLeaveAndTransparentOnesDrawOverIt) {
  camera_->clearFlags = CameraClearFlags::Skybox;
  auto sky = Material::Create("Skybox/Gradient");
  // Top and horizon get the same green, so the expected sky colour does not depend on the height
  // of the sample.
  sky->SetColor("_TopColor", Color(0, 1, 0));
  sky->SetColor("_HorizonColor", Color(0, 1, 0));
  RenderSettings::skybox = sky;
  testgl::AddShape(MeshBuilder::Box(Vec3(2)), Vec3(-1, 0, 0), Flat(Color(1, 0, 0)));
  auto glass = Material::Create("Unlit/Transparent");
  glass->SetColor("_Color", Color(0, 0, 1, 0.5f));
  // Made first and nearer, drawn last: transparent things go over the sky and the box.
  testgl::AddShape(MeshBuilder::Quad(4, 1), Vec3(0, 0, -2), glass);
  Render();
  // The pane reaches only 0.5 above the centre, so samples at y = 0.8 pass over it and those at y
  // = 0 go through it. The box spans x = -2 to 0, which leaves x = 1.5 to the sky.
  EXPECT_TRUE(Near(At(Vec3(-1, 0.8f, -1)), Color(1, 0, 0))) << "the box, not the sky";
  EXPECT_TRUE(Near(At(Vec3(1.5f, 0.8f, 0)), Color(0, 1, 0))) << "the sky beside it";
  // Half blue over red gives (0.5, 0, 0.5), and over green (0, 0.5, 0.5). Had the sky been drawn
  // after the pane, the second mix would be lost.
  EXPECT_TRUE(Near(At(Vec3(-1, 0, -2)), Color(0.5f, 0, 0.5f), 0.06f)) << "the pane over the box";
  EXPECT_TRUE(Near(At(Vec3(1.5f, 0, -2)), Color(0, 0.5f, 0.5f), 0.06f)) << "the pane over the sky";
}

TEST_F(FrameFeaturesTest, TheWindowGetsTheFrameExactly) {
  camera_->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
  testgl::AddShape(MeshBuilder::Icosphere(2, 2, Color::Hex(0xFFC93C)), Vec3(0), Flat(Color(1, 0.5f, 0.25f)));
  // Both paths are checked, with and without multisampling, as each has to deliver the same
  // finished frame to the window.
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    renderer_->SetAntialiasing(samples);
    Render();
    // The window's back buffer, before any swap, against the frame kept for read-back.
    std::vector<uint8_t> window(pixels_.size());
    // Framebuffer 0 is the window itself. It must be bound for reading, or glReadPixels would take
    // whichever target was bound last.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    // OpenGL returns the bottom row first while pixels_ starts at the top, so row 0 here is
    // compared with row 799 of an 800-high window. Only the three colour bytes count, and they
    // must match exactly.
    int differing = 0;
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
      for (size_t x = 0; x < row; x += 4)
        for (size_t c = 0; c < 3; ++c)
          differing += window[static_cast<size_t>(height_ - 1 - y) * row + x + c] !=
                       pixels_[static_cast<size_t>(y) * row + x + c];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(FrameFeaturesTest, ALargeMeshDrawsOnlyThePiecesInView) {
  // 8192 triangles in rows along z, half of them behind the camera: those pieces are left out.
  testgl::AddShape(MeshBuilder::Plane(6, 400, 64, 64), Vec3(0, -1, 0), Flat(Color(0, 1, 0)));
  Render();
  // The plane has 64 * 64 cells of two triangles, 8192 in all. It runs from z = -200 to 200 and
  // the camera is at -10, so a little over half lies ahead. The limit of three quarters leaves
  // room for pieces that straddle the edge of the view.
  const int drawn = renderer_->LastFrameStats().triangles;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 8192 * 3 / 4);
  EXPECT_TRUE(Near(At(Vec3(0, -1, 0)), Color(0, 1, 0))) << "the part in view is drawn";
  // From far back it is all in view: every piece is drawn.
  camera_->transform().SetPosition(Vec3(0, 0, -400));
  Render();
  EXPECT_EQ(renderer_->LastFrameStats().triangles, 8192);
}

TEST_F(FrameFeaturesTest, AnUnreadableMeshKeepsDrawingAfterItsVerticesGo) {
  auto mesh = MeshBuilder::Icosphere(2, 2, Color::Hex(0xFFC93C));
  // Taken before the first Render(), which empties the mesh's vertex arrays. The index list and
  // the bounds are expected to survive that.
  const size_t indices = mesh->indices.size();
  const Bounds bounds = mesh->bounds;
  mesh->readable = false;
  auto* r = testgl::AddShape(mesh, Vec3(0), Flat(Color(1, 0, 0)));
  Render();
  const std::vector<uint8_t> first = pixels_;
  EXPECT_TRUE(mesh->positions.empty() && mesh->normals.empty() && mesh->colors.empty()) << "the GPU has them";
  EXPECT_EQ(mesh->indices.size(), indices);
  EXPECT_EQ(mesh->bounds.extents, bounds.extents);
  Render();
  // Compared byte for byte with no tolerance, as nothing in the scene changed between the two
  // frames.
  EXPECT_TRUE(pixels_ == first) << "drawn the same from its GPU copy";
  EXPECT_TRUE(Near(At(r->transform().Position()), Color(1, 0, 0)));
}

TEST_F(FrameFeaturesTest, ScreenshotIsAPngOfTheFrame) {
  testgl::AddShape(MeshBuilder::Box(Vec3(2)), Vec3(0), Flat(Color(0, 1, 0)));
  Render();
  const auto path = std::filesystem::temp_directory_path() / "longshot_render_shot.png";
  ASSERT_TRUE(renderer_->SaveScreenshot(path.string()));
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, so the pixel step below is
  // 3, and n receives the file's own count.
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 800);
  // For 480 by 800 this is (400 * 480 + 240) * 3 = 576720, the red byte of the middle pixel, with
  // green one byte after it.
  const size_t centre = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 3;
  EXPECT_EQ(data[centre + 1], 255);
  EXPECT_EQ(data[centre], 0);
  stbi_image_free(data);
  std::filesystem::remove(path);

  LogCapture log;
  // A path that cannot be written must give false and a log line naming it, not stop the program.
  EXPECT_FALSE(renderer_->SaveScreenshot("/no/such/folder/shot.png"));
  EXPECT_TRUE(log.Contains("/no/such/folder/shot.png"));
}

TEST_F(FrameFeaturesTest, CullingMaskAndLayerCullDistances) {
  auto* nearBox = testgl::AddShape(MeshBuilder::Box(Vec3(1)), Vec3(-1.5f, 0, 0), Flat(Color(1, 1, 0)), 14);
  auto* hidden = testgl::AddShape(MeshBuilder::Box(Vec3(1)), Vec3(1.5f, 0, 0), Flat(Color(1, 0, 1)), 12);
  // Clears bit 12 alone, so every other layer stays visible.
  camera_->cullingMask = ~(1u << 12);
  Render();
  EXPECT_TRUE(Near(At(nearBox->transform().Position()), Color(1, 1, 0)));
  EXPECT_TRUE(Near(At(hidden->transform().Position()), Color(0, 0, 0))) << "layer 12 is masked out";
  camera_->layerCullDistances[14] = 5.0f;  // the box is about 9.5 units away
  Render();
  EXPECT_TRUE(Near(At(nearBox->transform().Position()), Color(0, 0, 0)));
  EXPECT_GE(renderer_->LastFrameStats().culled, 1);
  camera_->layerCullDistances[14] = 0.0f;  // back to the far plane
  Render();
  EXPECT_TRUE(Near(At(nearBox->transform().Position()), Color(1, 1, 0)));
}

TEST_F(FrameFeaturesTest, OutlineKeepsTheBallVisibleBehindAWall) {
  // The ball sits behind the wall, so sampling at its centre reads the wall's pixel in front of
  // it.
  auto* ball = testgl::AddShape(MeshBuilder::Sphere(1.0f, 16, 12), Vec3(0, 0, 3), Flat(Color(1, 1, 1)), 12);
  testgl::AddShape(MeshBuilder::Box(Vec3(4, 4, 0.2f)), Vec3(0, 0, 0), Flat(Color(0.2f, 0.2f, 0.2f)));
  Render();
  const Color wallOnly = At(ball->transform().Position());
  EXPECT_TRUE(Near(wallOnly, Color(0.2f, 0.2f, 0.2f)));
  auto outline = Material::Create("Outline/Occluded");
  outline->SetColor("_OutlineColor", Color(0, 1, 0, 0.6f));
  // This is a copy of the list, so the outline has no effect until it is handed back. It is added
  // after the ball's own material, which stays in place.
  auto materials = ball->GetSharedMaterials();
  materials.push_back(outline);
  ball->SetSharedMaterials(materials);
  Render();
  const Color seen = At(ball->transform().Position());
  EXPECT_GT(seen.g, wallOnly.g + 0.2f) << "the outline shows through the wall";
  EXPECT_TRUE(Near(At(Vec3(1.8f, 1.8f, 0)), Color(0.2f, 0.2f, 0.2f))) << "not beside the ball";
}

TEST_F(FrameFeaturesTest, CameraRendersIntoATextureOthersDrawWith) {
  auto target = RenderTexture::Create(64, 64);
  GameObject* rtCam = GameObject::Create("RT Camera");
  // Far off to the side, so none of the scene is in its view and the texture holds only the
  // background colour.
  rtCam->transform().SetPosition(Vec3(100, 0, -5));
  auto* cam = rtCam->AddComponent<Camera>();
  cam->targetTexture = target;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(1, 0.5f, 0, 1);
  auto shown = Material::Create("Unlit/Texture");
  shown->SetTexture("_MainTex", target);
  testgl::AddShape(MeshBuilder::Box(Vec3(3)), Vec3(0), shown);
  Render();
  // A single frame is enough, which means the texture was filled before the main camera drew the
  // box that shows it.
  EXPECT_TRUE(Near(At(Vec3(0, 0, -1.5f)), Color(1, 0.5f, 0), 0.05f));
  EXPECT_EQ(renderer_->LastFrameStats().cameras, 2);
}

TEST_F(FrameFeaturesTest, MissingShaderDrawsMagenta) {
  LogCapture log;
  // An unknown shader name still yields a material that can be drawn, and the loud colour makes
  // the mistake visible on screen.
  testgl::AddShape(MeshBuilder::Box(Vec3(2)), Vec3(0), Material::Create("Custom/DoesNotExist"));
  Render();
  EXPECT_TRUE(Near(At(Vec3(0, 0, -1)), Color(1, 0, 1)));
}

TEST_F(FrameFeaturesTest, SkinnedMeshBendsOnTheGpuAsOnTheCpu) {
  GameObject* rig = GameObject::Create("Rig");
  rig->transform().SetPosition(Vec3(0, -3, 0));
  GameObject* lower = GameObject::Create("Lower", rig);
  GameObject* upper = GameObject::Create("Upper", lower);
  upper->transform().SetLocalPosition(Vec3(0, 2, 0));
  auto mesh = MeshBuilder::Box(Vec3(0.6f, 4, 0.6f));
  // Moves the box up so that it spans y = 0 to 4, with its foot at the lower bone and its middle
  // at the upper one.
  mesh->Transform(math::TRS(Vec3(0, 2, 0), math::Identity(), Vec3(1)));
  for (const Vec3& p : mesh->positions) {
    // One entry per vertex, in the order of the positions. Full weight on a single bone gives a
    // hard bend at y = 2.
    mesh->boneIndices.push_back(glm::ivec4(p.y > 2.0f ? 1 : 0, 0, 0, 0));
    mesh->boneWeights.push_back(Vec4(1, 0, 0, 0));
  }
  // In the order of SetBones() below: 0 is lower, 1 is upper. A point at (0, 4, 0) becomes (0, 2,
  // 0) relative to the upper bone, the -90 degree turn makes it (2, 0, 0), and the bone's place in
  // the world, y = -3 + 2, puts it at (2, -1, 0).
  mesh->bindPoses = {Mat4(1.0f), glm::inverse(math::TRS(Vec3(0, 2, 0), math::Identity(), Vec3(1)))};
  auto* skin = GameObject::Create("Body", rig)->AddComponent<SkinnedMeshRenderer>();
  skin->SetMesh(mesh);
  skin->SetBones({&lower->transform(), &upper->transform()});
  skin->SetSharedMaterial(Flat(Color(0, 1, 1)));
  upper->transform().SetLocalEulerAngles(Vec3(0, 0, -90));  // the upper half points along +x
  Render();
  std::vector<Vec3> cpu;
  skin->ComputeSkinnedPositions(cpu);
  // The upper half's centre, from the CPU skinning: drawn there by the GPU too.
  Vec3 upperCentre(0.0f);
  int n = 0;
  for (size_t i = 0; i < cpu.size(); ++i)
    if (mesh->positions[i].y > 2.0f) {
      upperCentre += cpu[i];
      ++n;
    }
  upperCentre /= static_cast<float>(n);
  EXPECT_GT(upperCentre.x, 1.5f);
  EXPECT_TRUE(Near(At(upperCentre + Vec3(0, 0, -0.3f)), Color(0, 1, 1)));
  // Unbent, the box would reach from y = -3 to 1 in the world, so this point would have been
  // inside its upper half.
  EXPECT_TRUE(Near(At(Vec3(0, 0.5f, 0)), Color(0, 0, 0))) << "nothing left where the unbent top was";
}

TEST_F(FrameFeaturesTest, OverlaySpritesClipAndDrawAfterTheCameras) {
  testgl::AddShape(MeshBuilder::Box(Vec3(50, 50, 1)), Vec3(0, 0, 5), Flat(Color(0, 0, 1)));
  renderer_->AddOverlay([](OverlayContext& ctx) {
    // Position and size, so x and y from 100 to 200. The rectangle covers 50 to 350: (150, 150) is
    // inside both, while (60, 60) and (250, 150) are inside the rectangle but clipped.
    ctx.batch.SetClip({100, 100, 100, 100});
    ctx.batch.DrawRect({50, 50, 300, 300}, Color(1, 0, 0));
    // The clip stays in force for later draws, and the strips at y = 600 and 720 lie outside it.
    ctx.batch.ClearClip();
    auto flow = Material::Create("UI/Sheen");
    flow->SetFloat("_FlowLightOffset", 0.5f);
    flow->SetFloat("_FlowLightPower", 1.0f);
    ctx.batch.DrawSprite(Texture::Solid(Color(0.2f, 0.2f, 0.2f)), {0, 600, 480, 100}, {0, 0, 1, 1}, Color::White(),
                         flow);
    const Vec2 corners[4] = {{0, 720}, {480, 720}, {480, 780}, {0, 780}};
    // One colour per corner, in the order of the corners: top left, top right, bottom right,
    // bottom left. Without a texture the colours alone are drawn.
    const Color colors[4] = {Color(1, 0, 0), Color(0, 0, 1), Color(0, 0, 1), Color(1, 0, 0)};
    ctx.batch.DrawQuad(nullptr, corners, {0, 0, 1, 1}, colors);
  });
  Render();
  EXPECT_TRUE(Near(At(150, 150), Color(1, 0, 0)));
  EXPECT_TRUE(Near(At(60, 60), Color(0, 0, 1))) << "outside the clip the scene shows";
  EXPECT_TRUE(Near(At(250, 150), Color(0, 0, 1)));
  // The sheen band: brighter than the sprite somewhere along the strip, plain grey elsewhere.
  float brightest = 0.0f, darkest = 1.0f;
  // Walks along the middle of the strip in steps of 4 pixels, so the test does not depend on where
  // exactly the band lies.
  for (int x = 0; x < 480; x += 4) {
    brightest = std::max(brightest, At(x, 650).r);
    darkest = std::min(darkest, At(x, 650).r);
  }
  EXPECT_GT(brightest, 0.6f);
  EXPECT_NEAR(darkest, 0.2f, 0.03f);
  // The gradient quad runs from red on the left to blue on the right.
  EXPECT_GT(At(5, 750).r, 0.95f);
  EXPECT_GT(At(474, 750).b, 0.95f);
  EXPECT_NEAR(At(240, 750).r, 0.5f, 0.05f);
}

TEST_F(FrameFeaturesTest, ScreenOutsideAPartialCameraIsBlackNotLastFrame) {
  camera_->backgroundColor = Color(1, 1, 1, 1);
  // Fills the whole screen with white first, so that anything left over from this frame would show
  // up as white in the next.
  Render();
  EXPECT_TRUE(Near(At(10, 10), Color(1, 1, 1)));
  // The camera's rectangle is measured from the bottom of the screen, while At() counts rows from
  // the top, so row 790 falls inside it and row 10 outside.
  camera_->rect = {0.0f, 0.0f, 1.0f, 0.5f};  // the lower half only
  Render();
  EXPECT_TRUE(Near(At(10, 790), Color(1, 1, 1)));
  EXPECT_TRUE(Near(At(10, 10), Color(0, 0, 0))) << "the upper half is cleared, not left from before";
}

TEST_F(FrameFeaturesTest, AntialiasingSoftensEdges) {
  auto* box = testgl::AddShape(MeshBuilder::Box(Vec3(3)), Vec3(0), Flat(Color(1, 1, 1)));
  box->transform().SetEulerAngles(Vec3(0, 0, 20));  // slanted edges
  // Counts pixels whose red is neither near black nor near white. With one sample a pixel is
  // either background or box, so only blended edges can be counted.
  auto partial = [&] {
    int n = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4) n += pixels_[i] > 20 && pixels_[i] < 235;
    return n;
  };
  Render();
  EXPECT_EQ(partial(), 0);
  renderer_->SetAntialiasing(4);
  Render();
  EXPECT_GT(partial(), 100);
  // Turned off again to show that the setting works in both directions on a running renderer.
  renderer_->SetAntialiasing(0);
  Render();
  EXPECT_EQ(partial(), 0);
}

TEST_F(FrameFeaturesTest, ModelLightComesFromLightPosAndTurnsWithTheModel) {
  // Without ambient light the side turned away goes black, which makes the two sides easy to tell
  // apart.
  RenderSettings::ambientIntensity = 0.0f;
  // The sun gives the colour; its direction (straight down here) is replaced by _LightPos.
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(90, 0, 0));
  sun->AddComponent<Light>()->color = Color::White();
  auto m = Material::Create("Lit/ModelLight");
  m->SetVector("_LightPos", Vec4(1, 0, 0, 0));  // from the model's +x side
  auto* ball = testgl::AddShape(MeshBuilder::Sphere(2.0f, 24, 16), Vec3(0), m);
  m->SetFloat("_Flat", 0.0f);
  Render();
  const float right = At(Vec3(1.6f, 0, -1)).r, left = At(Vec3(-1.6f, 0, -1)).r;
  EXPECT_GT(right, 0.5f);
  EXPECT_LT(left, 0.05f);
  // Half a turn about y brings the model's +x side round to the world's -x. The bright and dark
  // sides must swap; a light fixed in the world would leave them as they were.
  ball->transform().SetEulerAngles(Vec3(0, -180, 0));  // the ball screen's half turn
  Render();
  EXPECT_LT(At(Vec3(1.6f, 0, -1)).r, 0.05f);
  EXPECT_GT(At(Vec3(-1.6f, 0, -1)).r, 0.5f);
}

TEST_F(FrameFeaturesTest, FarDownTheRoadLooksTheSameAsAtTheStart) {
  // The ball flies a hundred kilometres: the same shot there must match the shot at the start.
  auto shoot = [&](Vec3 origin) {
    GameObject* root = GameObject::Create("Shot");
    root->transform().SetPosition(origin);
    testgl::AddShape(MeshBuilder::Icosphere(0.3f, 2), origin + Vec3(0, 0, 2), Flat(Color(1, 1, 1)), 0, root);
    testgl::AddShape(MeshBuilder::Box(Vec3(0.2f, 0.2f, 0.2f)), origin + Vec3(0.5f, 0.1f, 2.5f), Flat(Color(1, 0, 0)), 0,
                     root);
    camera_->transform().SetPosition(origin);
    Render();
    DestroyImmediate(root);
    return pixels_;
  };
  const std::vector<uint8_t> home = shoot(Vec3(0)), far = shoot(Vec3(3.7f, 12.0f, 100000.0f));
  int differing = 0;
  // Looks at red only and counts a pixel once it moves by more than 40 of 255. Between 65536 and
  // 131072 neighbouring floats are 1/128 apart, about 0.008 units, enough to shift an edge
  // slightly.
  for (size_t i = 0; i < home.size(); i += 4) differing += std::abs(home[i] - far[i]) > 40;
  // Float positions round to 8 mm out there: only edge pixels may change.
  EXPECT_LT(differing, 60) << "pixels that changed between the two shots";
}

TEST_F(FrameFeaturesTest, HigherDepthCameraDrawsOverTheFirst) {
  testgl::AddShape(MeshBuilder::Box(Vec3(2)), Vec3(0), Flat(Color(1, 0, 0)), 0);
  auto* overlayBox = testgl::AddShape(MeshBuilder::Box(Vec3(1)), Vec3(0, 0, 50), Flat(Color(0, 1, 0)), 9);
  camera_->cullingMask = 1u << 0;
  GameObject* uiCam = GameObject::Create("UI Camera");
  uiCam->transform().SetPosition(Vec3(0, 0, 40));
  auto* second = uiCam->AddComponent<Camera>();
  second->depth = 1.0f;
  // Clears depth but keeps the colours, so the first camera's picture stays and its depths cannot
  // hide what this one draws.
  second->clearFlags = CameraClearFlags::Depth;
  second->cullingMask = 1u << 9;
  Render();
  EXPECT_TRUE(Near(At(240, 400), Color(0, 1, 0))) << "the second camera's box is on top";
  // The second camera still runs but has nothing to draw, so the red box showing again proves that
  // it left the first picture alone.
  overlayBox->gameObject().SetActive(false);
  Render();
  EXPECT_TRUE(Near(At(240, 400), Color(1, 0, 0)));
}

}  // namespace
