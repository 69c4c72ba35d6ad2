#pragma once
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// Colour over a 0..1 parameter, linear between keys; alpha keyed separately.
class Gradient {
 public:
  struct ColorKey {
    Color color;
    float time;
  };
  struct AlphaKey {
    float alpha;
    float time;
  };
  Gradient() = default;
  Gradient(Color from, Color to) { SetKeys({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}}); }
  void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
  // White and opaque with no keys.
  Color Evaluate(float t) const;

 private:
  std::vector<ColorKey> colors_;
  std::vector<AlphaKey> alphas_;
};

// A value over a 0..1 parameter, linear between keys (size over a lifetime, width along a trail).
class LinearCurve {
 public:
  struct Key {
    float time;
    float value;
  };
  LinearCurve() = default;
  LinearCurve(float constant) : keys_{{0.0f, constant}} {}
  LinearCurve(float from, float to) : keys_{{0.0f, from}, {1.0f, to}} {}
  explicit LinearCurve(std::vector<Key> keys);
  // 1 with no keys.
  float Evaluate(float t) const;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
