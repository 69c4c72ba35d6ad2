#pragma once

namespace engine {

// The world's bend: every world shader lowers a point lying `depth` in front of the camera by
// (depth / distance)² × strength, so the road drops away towards the horizon like the curve of a
// small planet. The game sets it (each frame, if it changes); unset, or with a strength of 0, the
// world stays flat. The values reach the shaders as the global shader floats "_WorldBendStrength"
// and "_WorldBendDistance", and the renderer widens its culling boxes by the same drop.
class WorldBend {
 public:
  static void Set(float strength, float distance);
  // Back to flat.
  static void Clear();
  static float Strength();
  static float Distance();
  // How far a point `depth` in front of the camera is lowered (0 behind it or when flat).
  static float Drop(float depth);
};

}  // namespace engine
