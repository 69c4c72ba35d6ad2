// 1,000 running tweens a frame: the tween system's step alone and a whole runtime frame, with
// the number of heap allocations per frame (expected 0 once the tweens are running).
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using benchsupport::allocations;
using namespace engine;

// 1,000 objects, each with a looping tween of a different kind (moves, scales, rotations, values,
// sequences and shakes), warmed up so every tween has started.
struct World {
  explicit World(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* object = GameObject::Create("Tweened");
      Transform& t = object->transform();
      switch (i % 6) {
        case 0: Tween::LocalMove(t, Vec3(1, 2, 3), 0.7f).SetLoops(-1, LoopType::Yoyo); break;
        case 1: Tween::Scale(t, 2.0f, 0.9f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
        case 2: Tween::Rotate(t, Vec3(0, 90, 0), 1.1f).SetLoops(-1, LoopType::Yoyo); break;
        case 3:
          Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 60.0f, 1.3f)
              .SetEase(Ease::OutBounce)
              .SetLoops(-1);
          break;
        case 4: {
          Sequence s = Sequence::Create();
          s.Append(Tween::LocalMoveY(t, 5.0f, 0.3f)).AppendInterval(0.2f).Append(Tween::LocalMoveY(t, 0.0f, 0.3f));
          s.AppendCallback([this] { ++callbacks; }).SetLoops(-1);
          break;
        }
        case 5: Tween::ShakePosition(t, 1.0f, 0.4f, 40, 90.0f, true).SetLoops(-1); break;
      }
    }
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0f / 60.0f);
  }
  Runtime runtime;
  float value = 0.0f;
  int callbacks = 0;
};

void BM_TweenSystemStep(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  TweenSystem& system = TweenSystem::Of(world.runtime);
  const long long before = allocations.load();
  for (auto _ : state) system.LateFrame(1.0f / 60.0f, 1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = system.PlayingCount();
}
BENCHMARK(BM_TweenSystemStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RuntimeFrameWithTweens(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  const long long before = allocations.load();
  for (auto _ : state) world.runtime.Frame(1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RuntimeFrameWithTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
