/*
 * Adds each frame's delta to a game-time total and, when that passes the next whole-second mark,
 * gathers scene counts, plus draw figures if there is a renderer, into one event on the stream.
 */
#include "engine/platform/StatsReporter.h"

#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCounts.h"

namespace engine {

void StatsReporter::FrameEnd() {
  gameTime_ += Time::DeltaTime();
  if (gameTime_ < nextReport_) return;
  // One event however many seconds a long frame crossed.
  while (nextReport_ <= gameTime_) nextReport_ += 1.0;
  const SceneCounts counts = SceneCounts::Now();
  EventFields fields;
  if (renderer_) {
    const FrameStats stats = renderer_->LastFrameStats();
    fields.Set("drawCalls", stats.drawCalls);
    fields.Set("triangles", stats.triangles);
  }
  fields.Set("particles", counts.particles);
  fields.Set("trails", counts.trails);
  fields.Set("shadows", counts.projectors);
  EventStream::Emit("stats", fields);
}

}  // namespace engine
