// Headless frame (logic and physics, no drawing) while a kick flies down the real course: the
// road window, pick-ups, boards, cars, clouds, the camera's follow and the motion components.
// Counts the allocations of the timed frames (game code included).
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/camera/CameraRig.h"
#include "content/course/Course.h"
#include "engine/scene/SceneManager.h"
#include "game/presentation/CameraController.h"
#include "tests/game/ball/support/BallScene.h"

namespace {

void BM_CourseHeadlessFlightFrame(benchmark::State& state) {
  balltest::KickScene scene(3);
  engine::Scene& active = scene.runtime->Scenes().ActiveScene();
  engine::GameObject* world = engine::GameObject::Create("World", active);
  content::BuildCourse(world);
  auto* cam = content::BuildCameraRig(active)->GetComponent<CameraController>();
  scene.runtime->RunFrames(3);
  auto kick = [&] {
    scene.ball->ResetBallState();
    cam->ResetCamera();
    scene.FreezeSweepAt(0.05f);
    scene.runtime->RunFrames(1);
    scene.ball->SwingTheBall();
    cam->ChangeStateToFollow();
  };
  kick();
  std::vector<double> frames;
  frames.reserve(1 << 22);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = benchsupport::allocations.load();
    const auto start = std::chrono::steady_clock::now();
    scene.runtime->Frame(1.0f / 60.0f);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    allocations += benchsupport::allocations.load() - before;
    if (scene.ball->IsBallStopFlag || GameController::gameState != GameState::Run) {
      state.PauseTiming();
      kick();
      state.ResumeTiming();
    }
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["allocs_per_frame"] =
      frames.empty() ? 0.0 : static_cast<double>(allocations) / static_cast<double>(frames.size());
}

BENCHMARK(BM_CourseHeadlessFlightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
