#include "game/presentation/RotationAnima.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void RotationAnima::Awake() {
  if (!mTrans) mTrans = &transform();
  RotSpace = IsWorldSpace ? Space::World : Space::Self;
}

void RotationAnima::Update() {
  Step(engine::Time::DeltaTime());
}

void RotationAnima::Step(float deltaTime) {
  if (!mTrans) return;
  const float angle = Speed * deltaTime;
  const bool world = RotSpace == Space::World;
  if (IsX) mTrans->Rotate({angle, 0.0f, 0.0f}, world);
  if (IsY) mTrans->Rotate({0.0f, angle, 0.0f}, world);
  if (IsZ) mTrans->Rotate({0.0f, 0.0f, angle}, world);
}
