// The host bridge's per-frame and per-call costs: a query through the transport, a callback posted
// and delivered, the desktop host's frame tick, and one analytics event appended to its file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/platform/HostTransport.h"
#include "game/host/DesktopHost.h"

namespace {

std::filesystem::path BenchDir() {
  const auto dir = std::filesystem::temp_directory_path() / "longshot-bench-host";
  std::filesystem::create_directories(dir);
  return dir;
}

DesktopHostSettings Settings() {
  DesktopHostSettings s;
  s.headless = true;
  s.dataDir = BenchDir();
  return s;
}

void BM_QueryBool(benchmark::State& state) {
  DesktopHost host(Settings());
  engine::HostTransport transport;
  transport.Connect(&host);
  for (auto _ : state) benchmark::DoNotOptimize(transport.Query<bool>("internalIsVideoAdsReady", false));
  transport.Connect(nullptr);
}
BENCHMARK(BM_QueryBool);

void BM_PostAndDeliverCallback(benchmark::State& state) {
  engine::HostTransport transport;
  int delivered = 0;
  transport.SetReceiver([&](std::string_view, std::string_view) { ++delivered; });
  for (auto _ : state) {
    transport.Post("VideoAdsClosedCallBack", "desktop");
    transport.Deliver();
  }
  benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_PostAndDeliverCallback);

// A frame with no advert on screen: what every frame of play costs.
void BM_DesktopTickIdle(benchmark::State& state) {
  DesktopHost host(Settings());
  engine::HostTransport transport;
  transport.SetReceiver([](std::string_view, std::string_view) {});
  transport.Connect(&host);
  engine::Input input;
  for (auto _ : state) {
    host.Tick(1.0f / 60.0f, input);
    transport.Deliver();
  }
  transport.Connect(nullptr);
}
BENCHMARK(BM_DesktopTickIdle);

void BM_AnalyticsEventToFile(benchmark::State& state) {
  DesktopHost host(Settings());
  engine::HostTransport transport;
  transport.Connect(&host);
  for (auto _ : state) transport.Call("analyticsLogEventMap", "Play", "PlayAngle", "-12");
  transport.Connect(nullptr);
  std::filesystem::remove(BenchDir() / "analytics.jsonl");
}
BENCHMARK(BM_AnalyticsEventToFile);

}  // namespace
