#pragma once
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UISprite.h"

namespace engine {
class Material;
}

// A sprite drawn with a material of its own (the flowing-light shader), or the shared one when
// it has none.
class UISpriteFlowLight : public engine::ui::UISprite {
 public:
  std::shared_ptr<engine::Material> mTestMat;
  // Draws with `mat` from now on (null: the shared material).
  void SetTestMaterial(std::shared_ptr<engine::Material> mat) {
    mTestMat = mat;
    material = std::move(mat);
  }
};

// Runs a band of light across a sprite: the band moves a fixed step every frame, its brightness
// follows a curve over a cycle of `mDuration` seconds. Stays dark when the DeviceQuality shows no
// effects.
class UIFlowLightCtl : public engine::Component {
 public:
  float mUvSpeed = 0.02f;
  float mDuration = 3.0f;
  float mPower = 1.0f;
  // Brightness over one cycle: a flash in its first half, then a rest.
  engine::AnimationCurve curve = DefaultCurve();
  float mUvAdd = 0.0f;
  float timeCount = 0.0f;
  float powerVal = 0.0f;
  bool mIsPlaying = false;
  std::shared_ptr<engine::Material> picMat;
  engine::Ref<UISpriteFlowLight> sp;
  float widthRate = 0.0f, heightRate = 0.0f, xOffsetRate = 0.0f, yOffsetRate = 0.0f;

  static engine::AnimationCurve DefaultCurve();

  void PlayFlow();
  void StopFlow();
  // One frame of the sheen.
  void Advance(float deltaTime);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
