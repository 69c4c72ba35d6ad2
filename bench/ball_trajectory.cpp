// The trajectory prediction of a kick: 600 chunks of 200 physics steps (120,000 steps) when the
// predicted ball never comes down, and the prediction of a real straight kick.
#include <benchmark/benchmark.h>

#include "engine/scene/Runtime.h"
#include "game/ball/RigidbodyExtension.h"

namespace {

void BM_PredictionFullLength(benchmark::State& state) {
  engine::Runtime runtime;
  int n = 0;
  for (auto _ : state) {
    // Climbing with no gravity: every one of the 600 chunks is taken.
    const engine::Vec3 end = RigidbodyExtension::CalculateMovement(engine::Vec3(0, 20.4f, 0), engine::Vec3(0.0f),
                                                                   engine::Vec3(0.0f), 150, 50.0f, engine::Vec3(0.0f),
                                                                   engine::Vec3(0, 6135.0f, 12271.0f), 4.0f, 0.1f, n);
    benchmark::DoNotOptimize(end);
  }
  state.counters["chunks"] = n + 1;
  state.counters["steps"] = (n + 1) * 200;
}
BENCHMARK(BM_PredictionFullLength)->Unit(benchmark::kMicrosecond);

void BM_PredictionOfAStraightKick(benchmark::State& state) {
  engine::Runtime runtime;
  int n = 0;
  for (auto _ : state) {
    const engine::Vec3 end = RigidbodyExtension::CalculateMovement(
        engine::Vec3(0, 20.4f, 0), engine::Vec3(0.0f), engine::Vec3(0, -9.81f, 0), 150, 50.0f, engine::Vec3(0.0f),
        engine::Vec3(0, 6135.0f, 12271.0f), 4.0f, 0.1f, n);
    benchmark::DoNotOptimize(end);
  }
  state.counters["chunks"] = n + 1;
}
BENCHMARK(BM_PredictionOfAStraightKick)->Unit(benchmark::kMicrosecond);

}  // namespace
