// The cost of looking a service up, as the game's callers do on every call (the ball asks for the
// camera in each physics step): the runtime holding as many interfaces as the game scene provides.
#include <benchmark/benchmark.h>

#include <tuple>
#include <utility>

#include "engine/scene/Runtime.h"

namespace {

template <int N>
struct Interface {
  virtual ~Interface() = default;
  int value = N;
};

constexpr int kProvided = 24;  // the game scene provides 15 today, more once its managers exist

template <int... N>
void ProvideAll(engine::Services& services, std::integer_sequence<int, N...>) {
  static std::tuple<Interface<N>...> providers;
  (services.Provide<Interface<N>>(&std::get<Interface<N>>(providers)), ...);
}

void BM_ServiceLookup(benchmark::State& state) {
  engine::Runtime runtime;
  ProvideAll(runtime.GetServices(), std::make_integer_sequence<int, kProvided>{});
  for (auto _ : state) {
    // The first, a middle and the last provided, and one nobody provides.
    benchmark::DoNotOptimize(engine::Service<Interface<0>>());
    benchmark::DoNotOptimize(engine::Service<Interface<kProvided / 2>>());
    benchmark::DoNotOptimize(engine::Service<Interface<kProvided - 1>>());
    benchmark::DoNotOptimize(engine::Service<Interface<kProvided>>());
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_ServiceLookup);

}  // namespace
