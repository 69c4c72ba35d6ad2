// A headless frame while the ball is in flight over the test ground (logic + physics), and the
// allocations made by the ball's per-step rules.
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/ball/support/BallScene.h"

namespace {
using benchsupport::allocations;
}  // namespace

namespace {

void Launch(balltest::KickScene& scene) {
  scene.ball->ResetBallState();
  scene.swing->ResetSwingController();
  scene.FreezeSweepAt(0.0f);
  scene.ball->SwingTheBall();
  scene.runtime->RunFrames(30);  // off the tee and climbing
}

void BM_HeadlessFrameInFlight(benchmark::State& state) {
  balltest::KickScene scene;
  Launch(scene);
  for (auto _ : state) {
    scene.runtime->RunFrames(1);
    if (scene.ball->IsBallStopFlag) {
      state.PauseTiming();
      Launch(scene);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HeadlessFrameInFlight)->Unit(benchmark::kMicrosecond);

// The per-step rules alone (velocity rules, spin, last-roll drag), with their allocation count.
void BM_BallStepRules(benchmark::State& state) {
  balltest::KickScene scene;
  Launch(scene);
  Ball& ball = *scene.ball;
  const long before = allocations.load();
  long steps = 0;
  for (auto _ : state) {
    ball.VelocityRules();
    ball.SpinStep();
    ball.LastRollDrag();
    ++steps;
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(steps ? steps : 1));
}
BENCHMARK(BM_BallStepRules);

// A whole flight from the kick to the stop, in frames.
void BM_WholeFlight(benchmark::State& state) {
  balltest::KickScene scene;
  for (auto _ : state) {
    scene.ball->ResetBallState();
    scene.FreezeSweepAt(0.0f);
    auto land = scene.KickAndLand();
    benchmark::DoNotOptimize(land);
  }
}
BENCHMARK(BM_WholeFlight)->Unit(benchmark::kMillisecond);

}  // namespace
