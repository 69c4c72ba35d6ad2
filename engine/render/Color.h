#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// An RGBA colour with float channels in 0..1 (sRGB values, as authored; lighting works on them
// directly, like a mobile game's gamma-space pipeline).
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  // 0xRRGGBB, as written in the palette ("#3E9BFF" is Hex(0x3E9BFF)).
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
  }
  static constexpr Color White() { return Color(1, 1, 1, 1); }
  static constexpr Color Black() { return Color(0, 0, 0, 1); }
  static constexpr Color Clear() { return Color(0, 0, 0, 0); }
  static constexpr Color Gray(float v, float alpha = 1.0f) { return Color(v, v, v, alpha); }

  Vec4 ToVec4() const { return Vec4(r, g, b, a); }
  Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
  // Component-wise blend, t clamped to 0..1.
  static Color Lerp(const Color& from, const Color& to, float t);

  Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
  Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
  Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
  bool operator==(const Color& o) const = default;
};

}  // namespace engine
