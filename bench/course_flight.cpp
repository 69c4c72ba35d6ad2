// Windowed frame time and draw calls at 480 × 800 while the camera follows a kick down the real
// course (ten themed pieces, the camera rig, the kicker, pick-ups, clouds and sky). Runs in a
// hidden window (a private Xvfb when there is no display); each frame ends with glFinish so the
// software rasteriser's work is counted. Counters: the median and the worst frame in ms, and the
// most draw calls of any frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/camera/CameraRig.h"
#include "content/characters/Kicker.h"
#include "content/course/Course.h"
#include "content/scenes/SceneParts.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/presentation/CameraController.h"
#include "tests/engine/render/frames/GlTestWindow.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

engine::Window* BenchWindow() {
  static std::unique_ptr<engine::Window> window = [] {
    std::string why;
    auto w = testgl::OpenWindow(&why);
    if (!w) fprintf(stderr, "course benchmark skipped: %s\n", why.c_str());
    return w;
  }();
  return window.get();
}

void BM_CourseFlightFrame(benchmark::State& state) {
  engine::Window* window = BenchWindow();
  if (!window) {
    state.SkipWithError("no display for the course benchmark");
    return;
  }
  balltest::KickScene scene(3);
  auto* renderer =
      scene.runtime->AddSystem(std::make_unique<engine::Renderer>([window] { return window->DrawableSize(); }));
  engine::Scene& active = scene.runtime->Scenes().ActiveScene();
  content::BuildLighting();
  engine::GameObject* world = engine::GameObject::Create("World", active);
  content::BuildCourse(world);
  auto* cam = content::BuildCameraRig(active)->GetComponent<CameraController>();
  engine::GameObject* kicker = content::BuildKicker(world);
  kicker->transform().SetPosition({-0.9f, 20.2f, -1.4f});
  kicker->SetLayerRecursive(content::CameraLayers::Character);
  scene.runtime->RunFrames(3);  // uploads, shader compiles, spawn points

  auto kick = [&] {
    scene.ball->ResetBallState();
    cam->ResetCamera();
    scene.FreezeSweepAt(0.05f);
    scene.ball->SwingTheBall();
    cam->ChangeStateToFollow();
  };
  kick();
  std::vector<double> frames;
  int maxDrawCalls = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.runtime->Frame(1.0f / 60.0f);
    glFinish();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    maxDrawCalls = std::max(maxDrawCalls, renderer->LastFrameStats().drawCalls);
    if (scene.ball->IsBallStopFlag || GameController::gameState != GameState::Run) {
      state.PauseTiming();
      kick();
      state.ResumeTiming();
    }
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["worst_ms"] = frames.empty() ? 0.0 : frames.back();
  state.counters["max_draw_calls"] = maxDrawCalls;
  state.counters["triangles"] = renderer->LastFrameStats().triangles;
}

BENCHMARK(BM_CourseFlightFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
