/*
 * Loops the hint arrows up a vertical path, fading each one as it climbs. Awake gathers their
 * transforms and materials into arrays that share an index with curTime, StartAnimation launches
 * the UpdatePos coroutine, and that calls Place for each arrow every frame until it is stopped or
 * the ball passes z = 20.
 */
#include "game/ball/ArrowAnimation.h"

#include <cmath>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/scene/GameObject.h"
#include "game/ball/Ball.h"
#include "game/flow/GameController.h"

void ArrowAnimation::Awake() {
  SceneSingleton<ArrowAnimation>::Awake();
  matsArray.clear();
  transArray.clear();
  for (int i = 0; i < arrowCount; ++i) {
    const std::string name = "Arrow_" + std::to_string(i);
    engine::Transform* child = transform().Find(name);
    if (!child) {
      engine::Log::Warn("ArrowAnimation: no child " + name);
      continue;
    }
    transArray.push_back(child);
    auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>();
    // A null is stored for an arrow without a renderer to keep the indices aligned; Place tests
    // for it.
    matsArray.push_back(renderer ? renderer->GetMaterial() : nullptr);
  }
  curTime.assign(transArray.size(), 0.0f);
}

void ArrowAnimation::StartAnimation() {
  if (routine_) StopCoroutine(routine_);
  routine_ = 0;
  routine_ = StartCoroutine(UpdatePos());
}

void ArrowAnimation::StopAnimation() {
  isStop = true;
  if (routine_) StopCoroutine(routine_);
  routine_ = 0;
}

void ArrowAnimation::Place(size_t i, float pathValue) {
  engine::Transform* arrow = transArray[i];
  arrow->SetLocalPosition(engine::Vec3(0.0f, 1.0f, 0.0f) * (maxMoveDistance * pathValue));
  // Halfway up, at 4 of 8 units, alpha is 0.6 × (1 − 0.5) = 0.3.
  const float alpha = startColor * (1.0f - arrow->LocalPosition().y / maxMoveDistance);
  if (matsArray[i]) matsArray[i]->SetColor(colorName, whiteColor.WithAlpha(alpha));
}

engine::Coroutine ArrowAnimation::UpdatePos() {
  isStop = false;
  const size_t count = transArray.size();
  for (size_t i = 0; i < count; ++i) {
    // Spreads the arrows evenly in time: two over 2 s start at 0 and 1 s, half a path apart.
    curTime[i] = moveTime * static_cast<float>(i) / static_cast<float>(arrowCount);
    Place(i, curTime[i] / moveTime);
  }
  co_await engine::WaitForNextFrame();
  for (;;) {
    for (size_t i = 0; i < count; ++i) {
      curTime[i] += engine::Time::DeltaTime();
      float pathValue;
      if (curTime[i] > moveTime) {
        pathValue = 1.0f;
        if (!isStop) {
          // Keeps the overshoot, so 2.1 s becomes 0.1 s and the spacing holds.
          curTime[i] = std::fmod(curTime[i], moveTime);
          pathValue = curTime[i] / moveTime;
        }
      } else {
        pathValue = curTime[i] / moveTime;
      }
      Place(i, pathValue);
    }
    // Once the ball has flown past the kicking area the arrows stay where they are.
    Ball* ball = engine::Service<Ball>();
    if (ball && ball->transform().Position().z > 20.0f) break;
    co_await engine::WaitForNextFrame();
  }
  // Lets IsAnimating report false, and keeps StartAnimation from stopping a coroutine that has
  // ended.
  routine_ = 0;
}
