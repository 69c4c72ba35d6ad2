/*
 * Builds one mesh from a string: SetText places a cell per character, Glyph lists the bars of that
 * character and Segment gives the geometry of a digit's bar. Two boxes per bar, outline and face,
 * are merged at the end.
 */
#include "game/course/WorldLabel.h"

#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"

namespace {

// Seven segments a digit: a top, b top right, c bottom right, d bottom, e bottom left, f top
// left, g middle.
constexpr std::array<const char*, 10> kDigits = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                 "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

struct Bar {
  float x, y, w, h;  // centre and size in character units (width 0.6, height 1)
};

// Centres are inset by half the thickness so that the outer edges meet the character box: bar a
// sits at y 0.43 and ends at 0.5. The default case is the middle bar, g.
Bar Segment(char s) {
  constexpr float t = 0.14f;
  switch (s) {
    case 'a': return {0.0f, 0.5f - t / 2, 0.6f, t};
    case 'b': return {0.3f - t / 2, 0.25f, t, 0.5f};
    case 'c': return {0.3f - t / 2, -0.25f, t, 0.5f};
    case 'd': return {0.0f, -0.5f + t / 2, 0.6f, t};
    case 'e': return {-0.3f + t / 2, -0.25f, t, 0.5f};
    case 'f': return {-0.3f + t / 2, 0.25f, t, 0.5f};
    default: return {0.0f, 0.0f, 0.6f, t};
  }
}

// An unknown character gives no bars but still takes up its cell in SetText.
std::vector<Bar> Glyph(char c) {
  std::vector<Bar> bars;
  if (c >= '0' && c <= '9') {
    for (const char* s = kDigits[static_cast<size_t>(c - '0')]; *s; ++s) bars.push_back(Segment(*s));
  } else if (c == 'm') {  // a small lower-case m: three legs and a roof
    constexpr float t = 0.12f;
    bars.push_back({0.0f, -0.05f, 0.6f, t});
    // The legs run from -0.5 to -0.04, standing on the digits' baseline and overlapping the roof.
    for (float x : {-0.3f + t / 2, 0.0f, 0.3f - t / 2}) bars.push_back({x, -0.27f, t, 0.46f});
  } else if (c == '-') {
    bars.push_back(Segment('g'));
  }
  return bars;
}

}  // namespace

void WorldLabel::SetText(const std::string& text) {
  text_ = text;
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  // The material is chosen only when the renderer is created; an existing renderer keeps its own.
  if (!renderer) {
    renderer = gameObject().AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material ? material : engine::Material::Create("Unlit/Color"));
  }
  const float advance = 0.8f * charHeight;
  // Three characters at height 1 start at -0.8 and sit at -0.8, 0 and 0.8. The empty case avoids
  // an unsigned 0 - 1.
  const float start = -0.5f * advance * static_cast<float>(text.size() - (text.empty() ? 0 : 1));
  // Parts hold raw pointers, so this vector must keep the boxes alive until Merge has run.
  std::vector<std::shared_ptr<engine::Mesh>> keep;
  std::vector<engine::MeshBuilder::Part> parts;
  const float pad = 0.06f * charHeight;
  for (size_t i = 0; i < text.size(); ++i) {
    const float cx = start + advance * static_cast<float>(i);
    for (const Bar& bar : Glyph(text[i])) {
      const engine::Vec3 centre(cx + bar.x * charHeight, bar.y * charHeight, 0.0f);
      // The dark outline sits a little behind the white bar.
      keep.push_back(
          engine::MeshBuilder::Box({bar.w * charHeight + 2 * pad, bar.h * charHeight + 2 * pad, 0.02f}, outline));
      parts.push_back({keep.back().get(), glm::translate(engine::Mat4(1.0f), centre + engine::Vec3(0, 0, 0.03f))});
      keep.push_back(engine::MeshBuilder::Box({bar.w * charHeight, bar.h * charHeight, 0.02f}, color));
      parts.push_back({keep.back().get(), glm::translate(engine::Mat4(1.0f), centre)});
    }
  }
  renderer->SetMesh(parts.empty() ? nullptr : engine::MeshBuilder::Merge(parts));
}
