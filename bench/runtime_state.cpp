// What the runtime's ownership of state costs: a fresh runtime with the game's content
// registered into it (what the program's start and every test case pay), and a read and a write
// of a static field that forwards to the current runtime.
#include <benchmark/benchmark.h>

#include "content/ContentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"

namespace {

void NewRuntimeWithContent(benchmark::State& state) {
  for (auto _ : state) {
    engine::Runtime runtime;
    content::RegisterAll();
    benchmark::DoNotOptimize(engine::Resources::FindTemplate("Prefabs/Balls/Ball_70"));
  }
}
BENCHMARK(NewRuntimeWithContent);

void EmptyRuntime(benchmark::State& state) {
  for (auto _ : state) {
    engine::Runtime runtime;
    benchmark::DoNotOptimize(&runtime);
  }
}
BENCHMARK(EmptyRuntime);

void StaticFieldReadAndWrite(benchmark::State& state) {
  engine::Runtime runtime;
  int runs = 0;
  for (auto _ : state) {
    if (GameController::gameState == GameState::Normal) ++runs;
    GameController::gameState = GameState::Normal;
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(StaticFieldReadAndWrite);

}  // namespace
