// Longshot: the game, and its own automation client (--headless with a script).
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/longshot/GameData.h"
#include "apps/longshot/GameSetup.h"
#include "content/ContentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ScriptDriver.h"
#include "engine/platform/StatsReporter.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UISystem.h"

#ifndef LONGSHOT_VERSION
#define LONGSHOT_VERSION "0.0.0"
#endif

namespace {

struct Options {
  bool headless = false;
  std::string profile;
  uint32_t seed = 1;
  std::string script;
  std::string events;
  std::optional<double> clock;
  std::string record;
  std::string replay;
  long long frames = -1;
  std::string quality;
  std::string host = "desktop";
  bool version = false;
  std::string window = "480x800";
  bool fullscreen = false;
  bool noVsync = false;
  std::string screenshot;
  bool stats = false;
};

// Exit codes: 0 done, 1 the platform failed (no window), 2 bad command line, script or files, or
// the game's data not found, 3 a script expectation failed.
constexpr int kExitPlatform = 1;
constexpr int kExitUsage = 2;

int Usage(const std::string& message) {
  std::cerr << "longshot: " << message << "\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Longshot: time your tap, kick the ball down the endless road."};
  app.add_flag("--headless", o.headless, "Run without a window, sound or GPU, in frames of 1/60 s");
  app.add_option("--profile", o.profile, "Profile folder (default $XDG_DATA_HOME/longshot)");
  app.add_option("--seed", o.seed, "Seed of the game's random numbers");
  app.add_option("--script", o.script, "Automation script to play");
  app.add_option("--events", o.events, "Write the run's events to this file, one JSON object a line");
  app.add_flag("--stats", o.stats, "Add a stats event once a second of game time (draw calls, particles, ...)");
  app.add_option("--clock", o.clock, "Start the clock at this Unix time");
  app.add_option("--record", o.record, "Record the run's input to this file");
  app.add_option("--replay", o.replay, "Play back input recorded with --record");
  app.add_option("--frames", o.frames, "Stop after this many frames");
  app.add_option("--quality", o.quality, "Override the detected quality level")
      ->check(CLI::IsMember({"worst", "low", "medium", "high"}));
  app.add_option("--host", o.host, "Host layer: none or desktop")->check(CLI::IsMember({"none", "desktop"}));
  app.add_option("--window", o.window, "Window size WxH (default 480x800)");
  app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
  app.add_flag("--no-vsync", o.noVsync, "Do not wait for the display (for measurements)");
  app.add_option("--screenshot", o.screenshot, "Save a PNG of the frame after --frames frames (default 60), then quit");
  app.add_flag("--version", o.version, "Print the version and quit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }
  if (o.version) {
    std::cout << "longshot " << LONGSHOT_VERSION << "\n";
    return 0;
  }
  if (!o.script.empty() && !o.replay.empty()) return Usage("--script and --replay cannot be used together");
  if (o.headless && !o.screenshot.empty()) return Usage("--screenshot needs a window (drop --headless)");
  if (o.headless && o.script.empty() && o.replay.empty() && o.frames < 0)
    return Usage("a headless run needs --script, --replay or --frames");

  int width = 480, height = 800;
  if (!engine::Window::ParseSize(o.window, &width, &height)) return Usage("--window takes WxH, such as 480x800");

  // Files first: a bad path stops the run before anything is written. Without its tables and
  // atlas the game would play with defaults and an invisible interface: it stops instead.
  if (const std::string missing = MissingGameData(); !missing.empty()) return Usage(missing);
  if (!o.profile.empty() && !engine::Paths::SetProfileDir(o.profile))
    return Usage("cannot use profile folder " + o.profile);
  const std::filesystem::path profileDir = engine::Paths::ProfileDir();
  std::optional<engine::Script> script;
  if (!o.script.empty()) {
    std::string error;
    script = engine::Script::Load(o.script, &error);
    if (!script) return Usage(error);
  }
  std::optional<engine::InputReplayer> replayer;
  if (!o.replay.empty()) {
    std::string error;
    replayer = engine::InputReplayer::Load(o.replay, &error);
    if (!replayer) return Usage(error);
  }
  if (!o.events.empty() && !engine::EventStream::OpenFile(o.events))
    return Usage("cannot write events file " + o.events);

  engine::Log::OpenFile((profileDir / "longshot.log").string());
  engine::Log::AddListener([](engine::LogLevel level, std::string_view text) {
    engine::EventStream::Emit("log", {{"level", engine::LogLevelName(level)}, {"text", std::string(text)}});
  });

  engine::LaunchOptions& launch = engine::LaunchOptions::Current();
  launch.headless = o.headless;
  launch.seed = o.seed;
  launch.host = o.host;
  if (!o.quality.empty()) launch.quality = o.quality;
  launch.clock = o.clock;
  engine::Random::InitState(o.seed);

  content::RegisterAll();
  // The window outlives the runtime: the world's GPU objects go while the GL context is current.
  std::unique_ptr<engine::Window> window;
  engine::Runtime runtime;
  if (o.clock) engine::Clock::Pin(*o.clock);

  engine::Renderer* renderer = nullptr;
  if (!o.headless) {
    engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.fullscreen = o.fullscreen;
    wo.vsync = !o.noVsync;
    std::string error;
    window = engine::Window::Open(wo, &error);
    if (!window) {
      std::cerr << "longshot: " << error << "\n";
      return kExitPlatform;
    }
    engine::Window* w = window.get();
    renderer = runtime.AddSystem(std::make_unique<engine::Renderer>([w] { return w->DrawableSize(); }));
    const glm::ivec2 size = window->DrawableSize();
    runtime.GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
  }
  if (o.stats) runtime.AddSystem(std::make_unique<engine::StatsReporter>(renderer));
  engine::Log::Info(std::string("longshot ") + LONGSHOT_VERSION + " starting, profile " + profileDir.string());
  SetUpGame(runtime, launch, renderer);

  std::unique_ptr<engine::InputRecorder> recorder;
  if (!o.record.empty()) {
    recorder = std::make_unique<engine::InputRecorder>(runtime, o.record);
    if (!recorder->IsOpen()) return Usage("cannot write recording " + o.record);
  }
  std::unique_ptr<engine::ScriptDriver> driver;
  if (script) {
    engine::ScriptDriver::Hooks hooks;
    // The interface answers `click NAME`.
    hooks.findClickPoint = [](const std::string& name) { return engine::ui::FindClickPoint(name); };
    if (renderer) hooks.screenshot = [renderer](const std::string& file) { return renderer->SaveScreenshot(file); };
    if (recorder) hooks.clockMoved = [r = recorder.get()](double s) { r->ClockMoved(s); };
    driver = std::make_unique<engine::ScriptDriver>(std::move(*script), o.script, runtime, std::move(hooks));
  }

  // The game's first scene, when the content has one.
  if (engine::SceneManager::IsRegistered(0)) runtime.Scenes().LoadScene(0);

  // Scripted and replayed runs step in frames of 1/60 s, so they reach the same state every time.
  const bool fixedFrames = o.headless || driver || replayer;
  long long frameLimit = o.frames;
  if (!o.screenshot.empty() && frameLimit < 0) frameLimit = 60;
  int exitCode = 0;
  auto last = std::chrono::steady_clock::now();
  for (long long frame = 0;; ++frame) {
    if (frameLimit >= 0 && frame >= frameLimit) break;
    if (window) window->PumpEvents(runtime.GetInput());
    if (driver) {
      driver->BeforeFrame();
      if (driver->Finished()) {
        exitCode = driver->ExitCode();
        if (exitCode != 0) std::cerr << "longshot: " << driver->Error() << "\n";
        break;
      }
    }
    if (replayer) {
      if (replayer->Finished(engine::Time::FrameCount())) break;
      replayer->BeforeFrame(runtime);
    }
    float dt = 1.0f / 60.0f;
    if (!fixedFrames) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    runtime.Frame(dt);
    if (window) window->SwapBuffers();
    if (runtime.GetInput().QuitRequested()) break;
  }
  if (!o.screenshot.empty() && renderer && !renderer->SaveScreenshot(o.screenshot)) {
    std::cerr << "longshot: could not write " << o.screenshot << "\n";
    exitCode = kExitPlatform;
  }
  if (!runtime.GetInput().QuitRequested()) runtime.SendQuit();
  recorder.reset();
  engine::EventStream::CloseFile();
  // The sound device closes before the window shuts SDL down.
  engine::AudioSystem::Shutdown();
  return exitCode;
}
