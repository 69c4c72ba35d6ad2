// The arrow skins read on every ground the game has: each carries a dark outline that stands out
// from the light grounds and a fill that stands out from the dark ones. Colours are what the
// unlit arrow draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/arrows/ArrowContent.h"
#include "engine/render/Color.h"

namespace {

// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21).
float Luminance(const engine::Color& c) {
  auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(const engine::Color& a, const engine::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(ArrowSkins, EachStandsOutFromEveryGroundOfTheGame) {
  const struct {
    const char* ground;
    uint32_t colour;
  } grounds[] = {
      {"grass", 0x79CF57},   {"sand", 0xF0CF86},       {"snow", 0xEEF4FF},     {"water", 0x3FB6E8},
      {"asphalt", 0x55606E}, {"lane lines", 0xF4F4F4}, {"kerb red", 0xE84A4A},
  };
  for (int i = 0; i < content::kArrowSkinCount; ++i) {
    const std::vector<engine::Color> colours = content::ArrowSkinColours(i);
    ASSERT_GE(colours.size(), 2u) << i;
    // The outline is the palette's dark ink.
    EXPECT_LT(Luminance(colours.front()), 0.03f) << i;
    for (const auto& g : grounds) {
      const engine::Color ground = engine::Color::Hex(g.colour);
      float best = 0.0f;
      for (const engine::Color& c : colours) best = std::max(best, Contrast(c, ground));
      EXPECT_GE(best, 3.0f) << "arrow " << i << " on " << g.ground;
    }
    // The fill is saturated, not white: the largest and smallest channel stand well apart.
    const engine::Color& fill = colours[1];
    EXPECT_GT(std::max({fill.r, fill.g, fill.b}) - std::min({fill.r, fill.g, fill.b}), 0.45f) << i;
  }
  EXPECT_TRUE(content::ArrowSkinColours(6).empty());
}

}  // namespace
