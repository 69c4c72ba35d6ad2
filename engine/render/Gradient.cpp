/*
 * Keeps keyframes sorted by time and interpolates linearly between the two around the requested
 * time. Both Evaluate methods handle the empty case, then pass their keys to the shared Sample,
 * which relies on that and on the sorting done when keys are stored.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float t, Get get, Mix mix) {
  // Times outside the key range hold the end values; nothing is extrapolated.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
      const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), f);
    }
  // Reached when t is NaN, since every comparison above is then false.
  return get(keys.back());
}

}  // namespace

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
  std::sort(colors.begin(), colors.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
  std::sort(alphas.begin(), alphas.end(), [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
  Color c = Color::White();
  if (!colors_.empty())
    c = Sample(
        colors_, t, [](const ColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
  // Replaces whatever alpha the colour keys carried, so only the alpha keys decide opacity.
  c.a = alphas_.empty() ? 1.0f
                        : Sample(
                              alphas_, t, [](const AlphaKey& k) { return k.alpha; },
                              [](float a, float b, float f) { return a + (b - a) * f; });
  return c;
}

LinearCurve::LinearCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float LinearCurve::Evaluate(float t) const {
  if (keys_.empty()) return 1.0f;
  return Sample(
      keys_, t, [](const Key& k) { return k.value; }, [](float a, float b, float f) { return a + (b - a) * f; });
}

}  // namespace engine
