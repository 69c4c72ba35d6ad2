#pragma once
#include <deque>

#include "engine/render/Gradient.h"
#include "engine/render/RenderComponent.h"

namespace engine {

// A ribbon behind a moving object: points are laid every minVertexDistance while emitting and
// fade out `time` seconds after they were laid. The ribbon faces the camera; width and colour
// run from the head (0) to the tail (1).
class TrailRenderer : public RenderComponent {
 public:
  float time = 1.0f;  // seconds a point lives
  float minVertexDistance = 0.1f;
  LinearCurve widthCurve{1.0f};
  float widthMultiplier = 0.5f;
  Gradient colorGradient;
  bool emitting = true;
  bool useUnscaledTime = false;

  // Removes every point.
  void Clear() { points_.clear(); }
  int PositionCount() const { return static_cast<int>(points_.size()); }
  // Point i, the oldest first.
  Vec3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }
  // Advances the trail by `seconds` (LateUpdate does it each frame).
  void Step(float seconds);

  Bounds WorldBounds() const override;
  bool HasGeometry() const override { return points_.size() >= 2; }
  void CollectDraws(std::vector<DrawItem>& out) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Point {
    Vec3 position;
    float born;
  };
  void BuildMesh();
  std::deque<Point> points_;
  double clock_ = 0.0;
  Mesh mesh_;
  int64_t meshFrame_ = -1;
};

}  // namespace engine
