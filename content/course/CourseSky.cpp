// The sky and the clouds.
#include "content/course/CourseSky.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/course/CourseKit.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RuntimeState.h"

namespace content::course {

namespace {

// A band of soft clouds: white, with an alpha of overlapping round blobs that wraps at the sides.
std::shared_ptr<engine::Texture> CloudBand(uint32_t seed) {
  constexpr int W = 512, H = 64;
  std::vector<uint8_t> rgba(static_cast<size_t>(W * H * 4), 255);
  std::vector<float> alpha(static_cast<size_t>(W * H), 0.0f);
  uint32_t state = seed * 747796405u + 1u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int blob = 0; blob < 28; ++blob) {
    const float cx = next() * W;
    const float cy = H * (0.45f + 0.25f * next());
    const float rx = 18.0f + 40.0f * next();
    const float ry = 8.0f + 12.0f * next();
    // Only the rows and (wrapped) columns within the blob's radii can be inside it.
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)) - 1);
    const int y1 = std::min(H - 1, static_cast<int>(std::ceil(cy + ry)) + 1);
    const int x0 = static_cast<int>(std::floor(cx - rx)) - 1, x1 = static_cast<int>(std::ceil(cx + rx)) + 1;
    for (int y = y0; y <= y1; ++y)
      for (int xs = x0; xs <= x1; ++xs) {
        const int x = ((xs % W) + W) % W;
        if (xs - x0 >= W) break;  // a blob wider than the band covers each column once
        float dx = std::fabs(static_cast<float>(x) - cx);
        dx = std::fmin(dx, W - dx);
        const float d =
            (dx / rx) * (dx / rx) + ((static_cast<float>(y) - cy) / ry) * ((static_cast<float>(y) - cy) / ry);
        if (d < 1.0f) alpha[static_cast<size_t>(y * W + x)] += (1.0f - d) * 0.8f;
      }
  }
  for (int i = 0; i < W * H; ++i) {
    const float a = std::fmin(alpha[static_cast<size_t>(i)], 1.0f);
    // A touch of blue-grey on the undersides.
    const int y = i / W;
    const uint8_t shade = static_cast<uint8_t>(255 - 25 * y / H);
    rgba[static_cast<size_t>(i * 4 + 0)] = shade;
    rgba[static_cast<size_t>(i * 4 + 1)] = shade;
    rgba[static_cast<size_t>(i * 4 + 3)] = static_cast<uint8_t>(a * 255.0f);
  }
  auto texture = engine::Texture::FromPixels(W, H, std::move(rgba));
  return texture;
}

// The world's sky material: the road scrolls its cloud bands, so each runtime has its own.
struct SkyStatics {
  std::shared_ptr<engine::Material> sky;
};

}  // namespace

void SetupSky() {
  std::shared_ptr<engine::Material>& sky = engine::RuntimeState<SkyStatics>().sky;
  if (!sky) {
    sky = engine::Material::Create("Skybox/Gradient");
    sky->SetColor("_TopColor", engine::Color::Hex(0x3E9BFF));
    sky->SetColor("_HorizonColor", engine::Color::Hex(0xCDEBFF));
    sky->SetTexture("_FrontTex", CloudBand(1));
    sky->SetTexture("_RightTex", CloudBand(2));
    sky->SetTexture("_BackTex", CloudBand(3));
    sky->SetFloat("_CloudStrength", 0.85f);
  }
  engine::RenderSettings::skybox = sky;
}

void BuildClouds(engine::GameObject* parent) {
  engine::GameObject* holder = engine::GameObject::Create("cloud", parent);
  for (int i = 0; i < 12; ++i) {
    engine::GameObject* cloud = engine::GameObject::Create("Cloud_" + std::to_string(i), holder);
    auto* renderer = cloud->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(CloudMesh(i));
    renderer->SetSharedMaterial(CloudMaterial());
    const float s = 0.8f + 0.1f * static_cast<float>(i % 4);
    cloud->transform().SetLocalScale({s, s, s});
  }
}

}  // namespace content::course
