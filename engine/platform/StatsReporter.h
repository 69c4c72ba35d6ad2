#pragma once
#include "engine/scene/RuntimeSystem.h"

namespace engine {

class Renderer;

// The `stats` event of a run (--stats): once a second of game time, what the frame costs and
// shows: `drawCalls` and `triangles` of the last rendered frame (only with a renderer), live
// `particles`, emitting `trails` and drawing `shadows` (projectors).
class StatsReporter : public RuntimeSystem {
 public:
  // `renderer` may be null (headless).
  explicit StatsReporter(const Renderer* renderer) : renderer_(renderer) {}

  void FrameEnd() override;

 private:
  const Renderer* renderer_;
  double gameTime_ = 0.0;
  double nextReport_ = 1.0;
};

}  // namespace engine
