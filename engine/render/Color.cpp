/*
 * Blends two colours, alpha included, by adding t times their difference; t = 1.5 acts as 1.
 */
#include "engine/render/Color.h"

#include <algorithm>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
               from.a + (to.a - from.a) * t);
}

}  // namespace engine
