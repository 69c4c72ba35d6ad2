/*
 * Checks the values and resources a draw is made from: shaders found by name, materials layered
 * over shader defaults, textures kept on disk after decoding, and the bend applied by depth.
 * Material values start at the defaults their shader declares, and a renderer passes its material
 * list on as draw items. Shader globals are static state shared by the whole process, and the bend
 * lives there too, so the tests that use them clear them first and last.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldBend.h"
#include "tests/support/RuntimeTest.h"

namespace {

using namespace engine;

TEST(ShaderTest, EveryBuiltinIsFoundByName) {
  for (std::string_view name : BuiltinShaders::Names()) {
    auto s = Shader::Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->Name(), name);
    // Compares pointers, so a second lookup has to return the very same object and not an equal
    // copy.
    EXPECT_EQ(Shader::Find(name), s) << "found once, then shared";
  }
}

TEST(ShaderTest, UnknownShaderIsNullAndLogged) {
  // The capture has to exist before the lookup, or the message would be missed.
  LogCapture log;
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  EXPECT_TRUE(log.Contains("No/Such"));
}

TEST(ShaderTest, ShadowCasterMatchesOnItsRenderTypeTag) {
  auto caster = Shader::Find("Shadow/FlatCaster");
  ASSERT_NE(caster, nullptr);
  EXPECT_EQ(caster->Tag("RenderType"), "ShadowCaster");
  EXPECT_NE(caster->FindSubShader("RenderType", "ShadowCaster"), nullptr);
  // The tag value is read from the lit shader and not spelled out, so this keeps testing the real
  // pairing if that shader's tag changes. A value no sub-shader carries gives null, as the next
  // line shows.
  EXPECT_NE(caster->FindSubShader("RenderType", Shader::Find("Lit/VertexColor")->Tag("RenderType")), nullptr);
  EXPECT_EQ(caster->FindSubShader("RenderType", "Transparent"), nullptr);
}

TEST(ShaderTest, GlobalValues) {
  Shader::ClearGlobals();
  // The default of -1 can't be mistaken for a stored zero, so it proves the value is unset.
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Ratio", -1.0f), -1.0f);
  Shader::SetGlobalFloat("_Ratio", 1.24f);
  Shader::SetGlobalColor("_ShadowLightness", Color(0.7f, 0.7f, 0.7f, 0.0f));
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Ratio"), 1.24f);
  // A colour is stored as its four plain numbers: read back as a vector, it shows no colour space
  // conversion.
  EXPECT_EQ(Shader::GetGlobalVector("_ShadowLightness"), Vec4(0.7f, 0.7f, 0.7f, 0.0f));
  Shader::ClearGlobals();
  EXPECT_EQ(Shader::GetGlobal("_Ratio"), nullptr);
}

TEST(MaterialTest, ValuesFallBackToShaderDefaults) {
  auto m = Material::Create("Lit/ModelLight");
  EXPECT_TRUE(m->HasProperty("_LightPos"));
  // Nothing has been set on the material yet, so this value comes from the shader. Setting it
  // below hides the default for this material.
  EXPECT_EQ(m->GetVector("_LightPos"), Vec4(-0.02f, 0.49f, -0.6f, 0.0f));
  m->SetVector("_LightPos", Vec4(0, 0, 0.6f, 0));
  EXPECT_EQ(m->GetVector("_LightPos"), Vec4(0, 0, 0.6f, 0));
  EXPECT_FALSE(m->HasProperty("_Nothing"));
  // Asking for an undeclared property is no error; the caller's default comes back.
  EXPECT_FLOAT_EQ(m->GetFloat("_Nothing", 3.0f), 3.0f);
}

TEST(MaterialTest, TextureOffsetAndScaleShareTheStVector) {
  auto sky = Material::Create("Skybox/Gradient");
  EXPECT_EQ(sky->GetTextureOffset("_FrontTex"), Vec2(0.0f));
  EXPECT_EQ(sky->GetTextureScale("_FrontTex"), Vec2(1.0f));
  sky->SetTextureOffset("_FrontTex", Vec2(0.25f, 0));
  sky->SetTextureScale("_FrontTex", Vec2(2, 1));
  // Scale fills x and y, offset fills z and w: scale (2, 1) and offset (0.25, 0) read as (2, 1,
  // 0.25, 0). Setting one half must leave the other alone.
  EXPECT_EQ(sky->GetVector("_FrontTex_ST"), Vec4(2, 1, 0.25f, 0));
}

TEST(MaterialTest, MissingShaderDrawsWithTheErrorShader) {
  LogCapture log;
  // Find gives null for an unknown name, but Create still returns a material with a shader, so the
  // mistake shows on screen and in the log.
  auto m = Material::Create("Nope/Missing");
  ASSERT_NE(m->GetShader(), nullptr);
  EXPECT_EQ(m->GetShader()->Name(), "Hidden/Error");
  EXPECT_TRUE(log.Contains("Nope/Missing"));
}

TEST(MaterialTest, CloneIsIndependent) {
  auto a = Material::Create("Lit/VertexColor");
  a->SetColor("_Color", Color::Hex(0xFF0000));
  a->SetRenderQueue(3200);
  auto b = a->Clone();
  // Changed after the copy: if both shared one set of values, the first material would turn green
  // too. The queue set before the copy must come along.
  b->SetColor("_Color", Color::Hex(0x00FF00));
  EXPECT_EQ(a->GetColor("_Color"), Color::Hex(0xFF0000));
  EXPECT_EQ(b->RenderQueueValue(), 3200);
  // No queue was set here, so the value comes from the shader.
  EXPECT_EQ(Material::Create("Particles/Alpha")->RenderQueueValue(), RenderQueue::Transparent);
}

// Renderers are components of game objects, so these cases run in the runtime fixture and not as
// plain tests.
class RendererMaterialTest : public RuntimeTest {};

TEST_F(RendererMaterialTest, InstanceMaterialIsMadeOnceAndLeavesTheSharedOneAlone) {
  auto shared = Material::Create("Lit/VertexColor");
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first call makes this renderer its own copy and later calls return that same copy. Turning
  // it black must leave the shared material white and the other renderer still on the shared one.
  auto own = a->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->GetMaterial(), own);
  own->SetColor("_Color", Color::Black());
  EXPECT_EQ(shared->GetColor("_Color"), Color::White());
  EXPECT_EQ(b->GetSharedMaterial(), shared);
  // Appending an outline pass keeps the first material.
  auto outline = Material::Create("Outline/Occluded");
  // This is a copy of the list; the renderer sees the added pass only once the list is set again.
  std::vector<std::shared_ptr<Material>> list = b->GetSharedMaterials();
  list.push_back(outline);
  b->SetSharedMaterials(list);
  b->SetMesh(MeshBuilder::Box(Vec3(1)));
  std::vector<DrawItem> draws;
  b->CollectDraws(draws);
  // One box with two materials gives two draws, in the order of the list.
  ASSERT_EQ(draws.size(), 2u);
  // The draw item holds a plain pointer, so the material must outlive the collected list.
  EXPECT_EQ(draws[1].material, outline.get());
}

TEST(TextureTest, LoadReportsTheFile) {
  std::string error;
  EXPECT_EQ(Texture::Load("/no/such/picture.png", &error), nullptr);
  EXPECT_NE(error.find("/no/such/picture.png"), std::string::npos);
}

// A large image is decoded once and its pixels kept; an edited file is decoded afresh.
TEST(TextureTest, ALargeImageIsDecodedOnceUntilTheFileChanges) {
  const auto root = std::filesystem::temp_directory_path() / ("longshot-image-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "baked");
  setenv("LONGSHOT_BAKED_DIR", (root / "baked").c_str(), 1);
  setenv("LONGSHOT_CACHE_DIR", (root / "cache").c_str(), 1);
  const std::string png = (root / "picture.png").string();
  auto write = [&](uint8_t shade) -> std::vector<uint8_t> {
    std::vector<uint8_t> rgba(256 * 300 * 4);
    // Every fourth byte is alpha and stays 255. The other three hold the pixel number plus the
    // shade, modulo 251: pixel 300 with shade 7 gives 307 % 251 = 56. Because 251 differs from the
    // width of 256, each row starts at a new value, and swapped or shifted rows would show.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i / 4 + shade) % 251);
    EXPECT_TRUE(stbi_write_png(png.c_str(), 256, 300, 4, rgba.data(), 256 * 4));
    return rgba;
  };
  const auto first = write(0);
  auto decoded = Texture::Load(png);
  ASSERT_NE(decoded, nullptr);
  // PNG is lossless, so the pixels can be compared exactly.
  EXPECT_EQ(decoded->Pixels(), first);
  // The bake folder is still empty, so the image was decoded and left one entry in the cache,
  // whose folder Load had to create.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(root / "cache"), std::filesystem::directory_iterator{}),
            1);
  // Read back from the kept pixels: the same image.
  auto kept = Texture::Load(png);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Width(), 256);
  EXPECT_EQ(kept->Height(), 300);
  EXPECT_EQ(kept->Pixels(), first);
  // Edited (new size or time): decoded again.
  std::filesystem::last_write_time(png, std::filesystem::last_write_time(png) + std::chrono::seconds(3));
  const auto second = write(7);
  // Has to follow the write, which sets the time to now. On a coarse clock that could equal the
  // first file's time, and the size in pixels is unchanged, so the time is pushed six seconds
  // ahead.
  std::filesystem::last_write_time(png, std::filesystem::last_write_time(png) + std::chrono::seconds(6));
  auto again = Texture::Load(png);
  ASSERT_NE(again, nullptr);
  // Shades 0 and 7 differ in every colour byte, so stale pixels can't pass.
  EXPECT_EQ(again->Pixels(), second);
  // The build's bake step writes what Load then reads from the bake folder.
  std::string error;
  EXPECT_TRUE(Texture::BakeImage(png, root / "baked", &error)) << error;
  // With the cache gone, only the bake folder can supply the pixels without decoding. The cache
  // folder not coming back proves that it did.
  std::filesystem::remove_all(root / "cache");
  auto baked = Texture::Load(png);
  ASSERT_NE(baked, nullptr);
  EXPECT_EQ(baked->Pixels(), second);
  EXPECT_FALSE(std::filesystem::exists(root / "cache")) << "nothing decoded, nothing written";
  EXPECT_FALSE(Texture::BakeImage((root / "none.png").string(), root / "baked", &error));
  EXPECT_NE(error.find("none.png"), std::string::npos);
  unsetenv("LONGSHOT_BAKED_DIR");
  unsetenv("LONGSHOT_CACHE_DIR");
  std::filesystem::remove_all(root);
}

TEST(TextureTest, PixelsRoundTrip) {
  auto t = std::make_shared<Texture>(4, 2);
  t->SetPixel(3, 1, Color(1, 0, 0.5f, 0.25f));
  const Color c = t->GetPixel(3, 1);
  // Half of 255 is not a whole number, so 0.5 comes back as 127 / 255 or 128 / 255, about 0.002
  // off.
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  EXPECT_NEAR(c.a, 0.25f, 0.01f);
  // A new texture starts out white.
  EXPECT_EQ(t->GetPixel(0, 0), Color::White());
  auto rt = RenderTexture::Create(512, 512, 0, TextureFormat::RGBA5551);
  EXPECT_TRUE(rt->IsRenderTexture());
  // A render texture keeps no pixels on the CPU side.
  EXPECT_TRUE(rt->Pixels().empty());
}

}  // namespace

// The bend the shaders and the culling share: (depth / distance)² × strength, nothing behind the
// camera, nothing while flat, and a zero distance never divides by zero.
TEST(WorldBendTest, DropFollowsTheSquareOfTheDepth) {
  Shader::ClearGlobals();
  EXPECT_FLOAT_EQ(WorldBend::Drop(580.0f), 0.0f) << "unset is flat";
  WorldBend::Set(1.0f, 58.0f);
  EXPECT_FLOAT_EQ(WorldBend::Drop(58.0f), 1.0f);
  // 580 is ten times the distance of 58, and ten squared times a strength of 1 is 100.
  EXPECT_FLOAT_EQ(WorldBend::Drop(580.0f), 100.0f);
  EXPECT_FLOAT_EQ(WorldBend::Drop(-10.0f), 0.0f);
  WorldBend::Set(0.5f, 0.0f);
  // Only a finite result is asked for here, not a certain value.
  EXPECT_TRUE(std::isfinite(WorldBend::Drop(1.0f)));
  WorldBend::Clear();
  EXPECT_FLOAT_EQ(WorldBend::Strength(), 0.0f);
  EXPECT_FLOAT_EQ(WorldBend::Drop(58.0f), 0.0f);
  Shader::ClearGlobals();
}
