// web-smoke: checks that the browser build's libraries work together in a real browser. It opens
// a WebGL 2 canvas through SDL2 and draws on it, decodes and plays an OGG Vorbis sound through
// SDL2_mixer, counts the page load in an SQLite database kept in IndexedDB, and steps a
// double-precision Bullet world once a frame until a dropped ball rests. Every outcome is a
// console line "web-smoke: NAME ok|FAILED DETAIL"; the last one is "web-smoke: done failed=N".
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "AudioCheck.h"
#include "GlScene.h"
#include "PhysicsCheck.h"
#include "Report.h"
#include "StoreCheck.h"

namespace {

using namespace web_smoke;

// A dropped ball rests after about 150 steps; past this it never will.
constexpr int kMaxSteps = 600;

struct Smoke {
  GlScene scene;
  bool sceneOpen = false;
  PhysicsCheck physics;
  AudioCheck audio;
  StoreCheck store;
  int frames = 0;
  double firstFrameAt = 0;
  double busyMs = 0;  // time spent in the frames' work, the browser's waits left out
  bool finished = false;
};

void Finish(Smoke& smoke) {
  smoke.finished = true;
  const double elapsed = emscripten_get_now() - smoke.firstFrameAt;
  std::printf("web-smoke: frames %d in %.0f ms (%.2f ms apart, %.3f ms of work each)\n", smoke.frames, elapsed,
              smoke.frames > 1 ? elapsed / (smoke.frames - 1) : 0.0, smoke.busyMs / smoke.frames);
  std::printf("web-smoke: done failed=%d\n", FailedChecks());
  std::fflush(stdout);
}

// One frame's work while the ball falls: draw, then one physics step. True once the ball rests,
// or once it is plain that it never will.
bool StepAndDraw(Smoke& smoke) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  if (smoke.frames++ == 0) smoke.firstFrameAt = emscripten_get_now();
  if (smoke.sceneOpen) {
    smoke.scene.Draw();
    // Read back in the frame that drew, before the browser presents and clears the canvas.
    if (smoke.frames == 1) {
      std::string detail;
      Report("gl", smoke.scene.CheckPixels(detail), detail);
    }
  }
  smoke.physics.Step();
  const bool rests = smoke.physics.BallAtRest();
  if (!rests && smoke.physics.steps() < kMaxSteps) return false;
  Report("physics", rests, smoke.physics.Describe());
  return true;
}

// One browser frame: the browser calls this before each repaint.
void Frame(void* arg) {
  Smoke& smoke = *static_cast<Smoke*>(arg);
  if (smoke.finished) {
    if (smoke.sceneOpen) smoke.scene.Draw();
    return;
  }
  const double start = emscripten_get_now();
  const bool done = StepAndDraw(smoke);
  smoke.busyMs += emscripten_get_now() - start;
  if (done) Finish(smoke);
}

}  // namespace

int main() {
  // Lives as long as the page: main returns to the browser, which then drives the frames.
  std::printf("web-smoke: main at %.0f ms\n", emscripten_get_now());
  auto* smoke = new Smoke();
  smoke->sceneOpen = smoke->scene.Open(480, 800);
  if (!smoke->sceneOpen) Report("gl", false, smoke->scene.error());

  std::string detail;
  // The database stays open, as the profile's does in the game: what is saved is the file and
  // its write-ahead log as they stand.
  Report("store", smoke->store.Run("/persist/smoke.db", detail), detail);
  EM_ASM(Module.persistFiles());
  Report("audio", smoke->audio.Run(detail), detail);

  emscripten_set_main_loop_arg(Frame, smoke, 0, false);
  return 0;
}
