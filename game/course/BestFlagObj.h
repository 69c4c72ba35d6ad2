#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/RecordFlag.h"

class WorldLabel;
namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The record flag: stands at the landing point of the record kick with the record distance on its
// label, and sinks with distance from the camera as the curved world does. Provides itself as the
// RecordFlag once it wakes (the last flag to wake answers).
class BestFlagObj : public engine::Component, public RecordFlag {
 public:
  // Height above the record landing point.
  static constexpr float HEIGHT_OFFSET = 0.5f;
  // The curved world's distance scale: at this distance and ratio 1 the flag is 1 unit lower.
  static constexpr float CURVE_DISTANCE = 58.0f;

  engine::Transform* m_tra = nullptr;
  engine::Ref<WorldLabel> disLabel;
  engine::Vec3 vPos{0.0f};
  engine::Vec3 OPos{0.0f};
  engine::Ref<engine::Camera> MainCam;
  bool isShow = false;

  // Places the flag at the record landing point, labels it and shows it.
  void ShowBest();
  void HideBest() override;
  // Lowers the flag by (d / 58)² × EularRatio, d its distance in front of the main camera.
  void UpdatePos(float EularRatio) override;

 protected:
  void Awake() override;

 private:
  engine::Provision<RecordFlag> provision_;
};
