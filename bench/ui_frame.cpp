// The interface's cost: building the draw list of the main screen with the result dialog over it
// (headless), hit tests, and, when a display is available, whole windowed frames at 480 × 800
// with the interface's draw calls and its share of the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/SdfFont.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/render/frames/GlTestWindow.h"
#include "tests/engine/ui/SampleScreen.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Scene {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
  sample::Screens screens;
  Scene() {
    InstallDefaultFont();
    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<UIRoot>();
    screens = sample::Build(root);
    runtime->RunFrames(1);
  }
};

void BM_UIBuildDrawList(benchmark::State& state) {
  Scene scene;
  scene.screens.dialog->SetActive(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(UISystem::Get().BuildDrawList().vertices.data());
  const auto& stats = UISystem::Get().LastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["widgets"] = stats.widgets;
  state.counters["vertices"] = stats.vertices;
}
BENCHMARK(BM_UIBuildDrawList)->Arg(0)->Arg(1)->ArgName("dialog")->Unit(benchmark::kMicrosecond);

void BM_UIHitTest(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(IsPointerOverUI({240, 560}));
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kMicrosecond);

// One headless frame of the runtime with the interface (input routing, tweens), no drawing.
void BM_UIHeadlessFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.runtime->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_UIHeadlessFrame)->Unit(benchmark::kMicrosecond);

// Baking the interface font (a start-up cost, paid once; headless runs pay it too, so labels lay
// out the same with and without a window).
void BM_UIFontLoad(benchmark::State& state) {
  const std::string path = SdfFont::DefaultPaths().front();
  for (auto _ : state) benchmark::DoNotOptimize(SdfFont::Load(path, 48.0f));
}
BENCHMARK(BM_UIFontLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Whole windowed frames: the interface is drawn as the renderer's overlay; its time is measured
// inside the overlay (draw list and batch submission) against the whole render.
void BM_UIWindowedFrame(benchmark::State& state) {
  std::string why;
  std::unique_ptr<Window> window = testgl::OpenWindow(&why, 480, 800);
  if (!window) {
    state.SkipWithError(why.c_str());
    return;
  }
  Scene scene;
  scene.screens.dialog->SetActive(state.range(0) != 0);
  window->PumpEvents(scene.runtime->GetInput());
  auto* renderer = scene.runtime->AddSystem(std::make_unique<Renderer>([&] { return window->DrawableSize(); }));
  double uiMs = 0.0;
  renderer->AddOverlay([&](OverlayContext& ctx) {
    const auto t0 = std::chrono::steady_clock::now();
    UIRenderer::Draw(UISystem::Get().BuildDrawList(), ctx.batch, ctx.pixels);
    uiMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  });
  scene.runtime->RunFrames(3);
  uiMs = 0.0;
  double renderMs = 0.0;
  int drawCalls = 0;
  for (auto _ : state) {
    scene.runtime->Frame(1.0f / 60.0f);
    renderMs += renderer->LastFrameStats().renderMs;
    drawCalls = renderer->LastFrameStats().drawCalls;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ui_ms"] = uiMs / n;
  state.counters["render_ms"] = renderMs / n;
  state.counters["ui_share_pct"] = renderMs > 0 ? 100.0 * uiMs / renderMs : 0.0;
  state.counters["draw_calls"] = drawCalls;
  state.counters["ui_draw_calls"] = UISystem::Get().LastStats().drawCalls;
}
BENCHMARK(BM_UIWindowedFrame)->Arg(0)->Arg(1)->ArgName("dialog")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
