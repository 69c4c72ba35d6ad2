// The frame loop's own cost: an empty frame, and a frame with 1,000 updating components among
// 2,000 that have no per-frame hook (with the allocations of a steady frame).
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace {

struct Still : engine::Component {
  void Start() override {}
};

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override {
    angle += 1.0f;
    transform().SetLocalEulerAngles({0, angle, 0});
  }
  void FixedUpdate() override { angle += 0.5f; }
};

void EmptyFrame(benchmark::State& state) {
  engine::Runtime runtime;
  for (auto _ : state) runtime.Frame(1.0f / 60.0f);
}
BENCHMARK(EmptyFrame);

void FrameWithUpdatingComponents(benchmark::State& state) {
  engine::Runtime runtime;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* o = engine::GameObject::Create("spinner");
    o->AddComponent<Spinner>();
    o->AddComponent<Still>();
    o->AddComponent<Still>();
  }
  // One frame runs before the baseline is read, so work that only a first frame does is neither
  // timed nor counted as part of a steady frame.
  runtime.Frame(1.0f / 60.0f);
  const long long before = benchsupport::allocations.load();
  for (auto _ : state) runtime.Frame(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(benchsupport::allocations.load() - before) / static_cast<double>(state.iterations());
  // Items are the Spinner objects alone: with the argument 1000 each frame adds 1,000 items, and
  // the 2,000 Still components are left out.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(1000);

void InstantiateAndDestroy(benchmark::State& state) {
  engine::Runtime runtime;
  for (auto _ : state) {
    auto* root = engine::GameObject::Create("root");
    for (int i = 0; i < 20; ++i) engine::GameObject::Create("child", root)->AddComponent<Spinner>();
    engine::Destroy(root);
    // This frame is timed too, so one iteration covers creating 21 objects and 20 Spinners,
    // destroying the root, and running a frame after it. Anything the destroy leaves to the frame
    // is paid here and does not pile up across iterations.
    runtime.Frame(1.0f / 60.0f);
  }
}
BENCHMARK(InstantiateAndDestroy);

}  // namespace
