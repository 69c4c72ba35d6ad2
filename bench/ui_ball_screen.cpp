// The ball collection's costs in windowed frames: baking the seventy ball pictures (once a run, at
// the game scene's first frame), the frame that opens the screen, and frames with it open, at
// 480 × 800 and 1080 × 2340.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "content/ContentRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/progression/DataManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/BallPictures.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Ball.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Resident memory of the process, in MiB.
double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Windowed {
  std::unique_ptr<Window> window;
  std::unique_ptr<Runtime> runtime;
  Renderer* renderer = nullptr;

  bool Open(benchmark::State& state, int w, int h) {
    std::string why;
    window = testgl::OpenWindow(&why, w, h);
    if (!window) {
      state.SkipWithError(why.c_str());
      return false;
    }
    return true;
  }
  void NewRuntime() {
    renderer = nullptr;
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    // The content and tables belong to the runtime.
    content::RegisterAll();
    DataManager::Clear();
    DataManager::InitData();
    window->PumpEvents(runtime->GetInput());
    const glm::ivec2 size = window->DrawableSize();
    runtime->GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    renderer = runtime->AddSystem(std::make_unique<Renderer>([this] { return window->DrawableSize(); }));
  }
  void Frame() {
    runtime->Frame(1.0f / 60.0f);
    window->SwapBuffers();
  }
};

// One bake a fresh runtime: setting the models and cameras up, and the frame that draws them.
void BM_BallPicturesBake(benchmark::State& state) {
  Windowed w;
  if (!w.Open(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) return;
  double setupMs = 0.0, bakeFrameMs = 0.0, plainFrameMs = 0.0, grewMiB = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    w.NewRuntime();
    for (int i = 0; i < 3; ++i) w.Frame();
    auto t = Clock::now();
    w.Frame();
    plainFrameMs += Ms(t);
    state.ResumeTiming();
    bool done = false;
    const double before = ResidentMiB();
    t = Clock::now();
    BallPictures::Request([&](const std::shared_ptr<ui::UIAtlas>&) { done = true; });
    setupMs += Ms(t);
    t = Clock::now();
    while (!done) w.Frame();
    bakeFrameMs += Ms(t);
    state.PauseTiming();
    for (int i = 0; i < 5; ++i) w.Frame();  // the studio goes
    grewMiB += ResidentMiB() - before;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["setup_ms"] = setupMs / n;
  state.counters["bake_frames_ms"] = bakeFrameMs / n;
  state.counters["plain_frame_ms"] = plainFrameMs / n;
  state.counters["resident_growth_mib"] = grewMiB / n;
  state.counters["cell_px"] = BallPictures::CellSize(UI_Ball::PICTURE_SIZE, w.runtime->GetInput().ScreenSize());
  w.runtime.reset();
}
BENCHMARK(BM_BallPicturesBake)->Args({480, 800})->Args({1080, 2340})->Unit(benchmark::kMillisecond)->Iterations(5);

enum Moment { MainScreen = 0, Opening = 1, Open = 2 };

// Whole frames of the game scene: the main screen, the frame that opens the collection and the
// ones after it, and the collection open.
void BM_BallScreenFrame(benchmark::State& state) {
  Windowed w;
  if (!w.Open(state, 480, 800)) return;
  w.NewRuntime();
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  // Past the first-run tutorial, which keeps the collection shut.
  PlayerPrefsManager::SetGuide_Swing(false);
  PlayerPrefsManager::SetGuide_Click_Reward(false);
  PlayerPrefsManager::SetGuide_Upgrade(false);
  UIManager::ResetStatics();
  ui::UIRenderer::Install(*w.renderer);
  ui::InstallDefaultFont();
  w.runtime->Scenes().LoadScene(1);
  for (int i = 0; i < 200; ++i) w.Frame();  // the loading bar runs out, the pictures are baked
  UI_Ball* balls = UIManager::Current() ? UIManager::Current()->ui_Ball.Get() : nullptr;
  if (!balls) {
    state.SkipWithError("no ball screen in the game scene");
    return;
  }
  const int moment = static_cast<int>(state.range(0));
  if (moment == Open) {
    balls->OnGolfClicked(nullptr);
    for (int i = 0; i < 90; ++i) w.Frame();
  }
  double frameMs = 0.0, worstMs = 0.0, callMs = 0.0;
  for (auto _ : state) {
    if (moment == Opening) {
      state.PauseTiming();
      if (balls->isShowPopup) balls->OnGolfClicked(nullptr);
      for (int i = 0; i < 90; ++i) w.Frame();
      state.ResumeTiming();
      // The tap's frame and the next two: the card is shown and starts to slide.
      const auto t = Clock::now();
      balls->OnGolfClicked(nullptr);
      callMs += Ms(t);
      for (int i = 0; i < 3; ++i) {
        const auto f = Clock::now();
        w.Frame();
        worstMs = std::max(worstMs, Ms(f));
      }
      frameMs += Ms(t) / 3.0;
    } else {
      const auto t = Clock::now();
      w.Frame();
      frameMs += Ms(t);
    }
  }
  state.counters["frame_ms"] = frameMs / static_cast<double>(state.iterations());
  if (moment == Opening) {
    state.counters["worst_opening_frame_ms"] = worstMs;
    state.counters["open_call_ms"] = callMs / static_cast<double>(state.iterations());
  }
  state.counters["draw_calls"] = w.renderer->LastFrameStats().drawCalls;
  state.counters["ui_draw_calls"] = ui::UISystem::Get().LastStats().drawCalls;
  state.counters["ui_widgets"] = ui::UISystem::Get().LastStats().widgets;
  w.runtime.reset();
  UIManager::ResetStatics();
}
BENCHMARK(BM_BallScreenFrame)
    ->Arg(MainScreen)
    ->Arg(Opening)
    ->Arg(Open)
    ->ArgName("moment")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
