// The game interface's cost in whole windowed frames of the game scene at 480 × 800: the main
// screen, a flight with the distance bars and the judgement, and the result dialog. Counts the
// interface's draw calls and its share of the frame's render time: measured inside its overlay
// (draw list and batch submission), and as the difference to the same frames without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/ContentRegistry.h"
#include "content/interface/GameInterface.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "game/flow/DistanceBars.h"
#include "game/flow/GameController.h"
#include "game/flow/Hud.h"
#include "game/screens/UIManager.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

using namespace engine;

enum Moment { MainScreen = 0, Flight = 1, Result = 2 };

void BM_UIScreensWindowedFrame(benchmark::State& state) {
  std::string why;
  std::unique_ptr<Window> window = testgl::OpenWindow(&why, 480, 800);
  if (!window) {
    state.SkipWithError(why.c_str());
    return;
  }
  // A fresh world: an empty profile, the screens' defaults, the content registered into it.
  auto runtime = std::make_unique<Runtime>();
  content::RegisterAll();
  window->PumpEvents(runtime->GetInput());
  const glm::ivec2 size = window->DrawableSize();
  runtime->GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
  runtime->Scenes().LoadScene(1);
  runtime->RunFrames(1);
  // The scene builds its interface once it is wired in; until then the benchmark adds it.
  if (!UIManager::HasInstance())
    if (GameObject* root = GameObject::Find("UI Root")) content::BuildGameInterface(root);
  runtime->RunFrames(150);  // the loading bar runs out

  GameController* gc = GameController::Instance();
  if (state.range(0) >= Flight) {
    GameController::gameState = GameState::Run;
    if (DistanceBars* bars = engine::Service<DistanceBars>()) {
      bars->SliderShow();
      bars->UpdateDistanceSlider(120.0f);
    }
    if (Hud* hud = engine::Service<Hud>()) hud->ShowEvaluate(EularEvaluation::Perfect);
  }
  if (state.range(0) == Result) gc->ShowResultPanel();
  runtime->RunFrames(40);

  // The renderer comes after the scene, so the interface is drawn only by the timed overlay.
  auto* renderer = runtime->AddSystem(std::make_unique<Renderer>([&] { return window->DrawableSize(); }));
  double uiMs = 0.0;
  renderer->AddOverlay([&](OverlayContext& ctx) {
    const auto t0 = std::chrono::steady_clock::now();
    ui::UIRenderer::Draw(ui::UISystem::Get().BuildDrawList(), ctx.batch, ctx.pixels);
    uiMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  });
  ui::InstallDefaultFont();
  runtime->RunFrames(3);
  uiMs = 0.0;
  double renderMs = 0.0;
  int drawCalls = 0;
  for (auto _ : state) {
    runtime->Frame(1.0f / 60.0f);
    window->SwapBuffers();
    renderMs += renderer->LastFrameStats().renderMs;
    drawCalls = renderer->LastFrameStats().drawCalls;
  }
  const double n = static_cast<double>(state.iterations());
  // The same frames without the interface: the difference includes the rasterising of its
  // quads, which happens after the overlay callback returns.
  const int uiDrawCalls = ui::UISystem::Get().LastStats().drawCalls;
  const int uiWidgets = ui::UISystem::Get().LastStats().widgets;
  ui::UIRoot* root = ui::UIRoot::First();
  if (root) root->SetEnabled(false);
  double bareMs = 0.0;
  for (int i = 0; i < 120; ++i) {
    runtime->Frame(1.0f / 60.0f);
    window->SwapBuffers();
    bareMs += renderer->LastFrameStats().renderMs;
  }
  bareMs /= 120.0;
  if (root) root->SetEnabled(true);
  state.counters["ui_ms"] = uiMs / n;
  state.counters["render_ms"] = renderMs / n;
  state.counters["ui_share_pct"] = renderMs > 0 ? 100.0 * uiMs / renderMs : 0.0;
  state.counters["draw_calls"] = drawCalls;
  state.counters["render_ms_without_ui"] = bareMs;
  state.counters["ui_share_by_difference_pct"] = renderMs > 0 ? 100.0 * (renderMs / n - bareMs) / (renderMs / n) : 0.0;
  state.counters["ui_draw_calls"] = uiDrawCalls;
  state.counters["ui_widgets"] = uiWidgets;
  runtime.reset();
  UIManager::ResetStatics();
}
BENCHMARK(BM_UIScreensWindowedFrame)
    ->Arg(MainScreen)
    ->Arg(Flight)
    ->Arg(Result)
    ->ArgName("moment")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
