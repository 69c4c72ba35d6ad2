#pragma once

namespace engine {

// A subsystem driven by the frame loop (physics, tweens, rendering, audio). Each hook is called at
// its point of the frame, for systems in the order they were added:
//   input → FrameStart → fixed steps (components' FixedUpdate, then FixedStep) → Update →
//   routines and delayed calls → LateUpdate → LateFrame → Render → end-of-frame routines → FrameEnd
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void FrameStart() {}
  virtual void FixedStep(float fixedDeltaTime) {}
  virtual void LateFrame(float deltaTime, float unscaledDeltaTime) {}
  virtual void Render() {}
  virtual void FrameEnd() {}
};

}  // namespace engine
