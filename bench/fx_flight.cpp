// The effects at their busiest: windowed frames at 480 × 800 of the whole game during a fresh
// Perfect flight, with a car smashed ahead of the ball and a gold burst every second, effects on
// (quality high: shadows, trails, particles) and off (quality low). Runs in a hidden window (a
// private Xvfb when there is no display); each frame ends with glFinish so the software
// rasteriser's work is counted. Counters: the median and the worst frame in ms, the most draw
// calls of any frame, and the live particles at the busiest frame.
//
// Also, headless: the allocations of replaying pooled bursts (a particle system alone, and the
// effects manager's smoke and gold with their log lines).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCounts.h"
#include "engine/scene/GameObject.h"
#include "game/ball/Ball.h"
#include "game/flow/Effects.h"
#include "game/presentation/FxManager.h"
#include "game/presentation/RealTimeShadow.h"
#include "game/presentation/RealTimeShadowBall.h"
#include "tests/engine/render/frames/GlTestWindow.h"
#include "tests/game/presentation/support/InProcessGame.h"

namespace {

engine::Window* BenchWindow() {
  static std::unique_ptr<engine::Window> window = [] {
    std::string why;
    auto w = testgl::OpenWindow(&why);
    if (!w) fprintf(stderr, "effects benchmark skipped: %s\n", why.c_str());
    return w;
  }();
  return window.get();
}

void BM_FxFlightFrame(benchmark::State& state) {
  engine::Window* window = BenchWindow();
  if (!window) {
    state.SkipWithError("no display for the effects benchmark");
    return;
  }
  // 1: effects on; 0: off (quality low); 2: on, but the two shadows switched off (their share).
  const bool effects = state.range(0) != 0;
  // Seed 7's tap at 2.5 s is a Perfect kick; the flight lasts about 20 s.
  InProcessGame game("wait 1\nwait 2.5\ntap\nwait 1.5\n", effects ? "high" : "low", window);
  if (game.RunScript() != 0) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  if (state.range(0) == 2) {
    if (RealTimeShadow* shadow = RealTimeShadow::Instance()) shadow->DisableRealTimeShadow();
    if (RealTimeShadowBall* shadow = RealTimeShadowBall::Instance()) shadow->DisableRealTimeShadow();
  }
  std::vector<double> frames;
  int maxDrawCalls = 0, busiest = 0, frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0) {
      // A car smashed just ahead of the ball, and a gold burst over the interface.
      if (Effects* fx = engine::Service<Effects>()) {
        if (Ball* ball = engine::Service<Ball>())
          fx->ShowSmokeFx(ball->transform().Position() + engine::Vec3(0, 0, 12));
        fx->NormalGoldFxShow();
      }
    }
    const auto start = std::chrono::steady_clock::now();
    game.runtime->Frame(1.0f / 60.0f);
    glFinish();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    maxDrawCalls = std::max(maxDrawCalls, game.renderer->LastFrameStats().drawCalls);
    busiest = std::max(busiest, engine::SceneCounts::Now().particles);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["worst_ms"] = frames.empty() ? 0.0 : frames.back();
  state.counters["max_draw_calls"] = maxDrawCalls;
  state.counters["max_particles"] = busiest;
}

// 600 frames: ten seconds of the flight, ten smashes and bursts.
BENCHMARK(BM_FxFlightFrame)->Arg(1)->Arg(0)->Arg(2)->ArgName("effects")->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_PooledBurstAllocations(benchmark::State& state) {
  engine::Runtime runtime;
  engine::GameObject* object = engine::GameObject::Create("Burst");
  auto* fx = object->AddComponent<engine::ParticleSystem>();
  fx->playOnAwake = false;
  fx->loop = false;
  fx->rateOverTime = 0.0f;
  fx->bursts = {{0.0f, 60, 1, 0.1f}};
  fx->maxParticles = 120;
  fx->randomSeed = 7;
  fx->Reserve();
  long long allocations = 0, bursts = 0;
  for (auto _ : state) {
    const long long before = benchsupport::allocations.load();
    fx->Stop(false);
    fx->Play(false);
    for (int i = 0; i < 30; ++i) fx->Simulate(1.0f / 60.0f);
    allocations += benchsupport::allocations.load() - before;
    ++bursts;
  }
  state.counters["allocations_per_burst"] = static_cast<double>(allocations) / static_cast<double>(bursts);
}
BENCHMARK(BM_PooledBurstAllocations);

void BM_EffectsManagerBurstAllocations(benchmark::State& state) {
  InProcessGame game("wait 3\n", "high");
  game.RunScript();
  Effects* fx = engine::Service<Effects>();
  if (!fx) {
    state.SkipWithError("no effects manager");
    return;
  }
  // Warm: the first bursts fill what the systems keep.
  for (int i = 0; i < 3; ++i) {
    fx->ShowSmokeFx(engine::Vec3(0, 1, 60));
    fx->NormalGoldFxShow();
    game.runtime->RunFrames(60);
  }
  long long allocations = 0, bursts = 0;
  for (auto _ : state) {
    const long long before = benchsupport::allocations.load();
    fx->ShowSmokeFx(engine::Vec3(0, 1, 60));
    fx->NormalGoldFxShow();
    allocations += benchsupport::allocations.load() - before;
    ++bursts;
    state.PauseTiming();
    game.runtime->RunFrames(2);
    state.ResumeTiming();
  }
  state.counters["allocations_per_smoke_and_gold"] = static_cast<double>(allocations) / static_cast<double>(bursts);
}
BENCHMARK(BM_EffectsManagerBurstAllocations)->Iterations(200);

}  // namespace
