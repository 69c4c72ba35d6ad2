// Longshot in the browser. The page (web/longshot/index.html and page.js) loads the module and its
// data file, fills /persist from the browser's storage (web/persist.js) and runs main with the
// parameters of its address. main sets the game up as the desktop's does, hands the frames to the
// browser (engine/platform/MainLoop) and returns while the game goes on, so what the frames use
// lives on the heap.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/longshot/GameData.h"
#include "apps/longshot/GameSetup.h"
#include "apps/longshot/WebOptions.h"
#include "content/ContentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Browser.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ScriptDriver.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UISystem.h"

#ifndef LONGSHOT_VERSION
#define LONGSHOT_VERSION "0.0.0"
#endif

namespace {

// The profile's folder, which web/persist.js keeps in IndexedDB.
constexpr const char* kPersistentFolder = "/persist";

// Frame times while a kicked ball is in the air (from the `kick` event to the `land` event): the
// time each frame's work took, and how far apart the browser started the frames.
class FlightTimes {
 public:
  void Kicked() {
    work_.clear();
    apart_.clear();
    flying_ = true;
  }
  void Frame(double startMs, double workMs) {
    if (!flying_) return;
    work_.push_back(workMs);
    if (lastStart_ > 0) apart_.push_back(startMs - lastStart_);
    lastStart_ = startMs;
  }
  // The line the page's console gets at the landing.
  std::string Landed() {
    flying_ = false;
    lastStart_ = 0;
    char line[200];
    std::snprintf(line, sizeof(line),
                  "longshot: flight of %zu frames: work median %.2f ms (90%% %.2f), frames %.2f ms apart", work_.size(),
                  Quantile(work_, 0.5), Quantile(work_, 0.9), Quantile(apart_, 0.5));
    return line;
  }

 private:
  static double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    auto at = values.begin() + static_cast<long>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
  }
  std::vector<double> work_, apart_;
  double lastStart_ = 0;
  bool flying_ = false;
};

// Everything the frames use. The window outlives the runtime, whose GPU objects go while the GL
// context is current, and the page: removing it would empty the canvas, which keeps showing the
// last frame once the run is over.
struct WebGame {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::ScriptDriver> driver;
  bool fixedFrames = false;
  double lastFrameMs = 0;
  bool firstFrameDrawn = false;
  FlightTimes flight;
  int exitCode = 0;
  std::string problem;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "longshot: %s\n", message.c_str());
  engine::Browser::ShowError(message);
  return 2;
}

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One browser frame, the desktop's frame loop's steps: window events, the script's input, the
// world's frame, the save of what it changed, the frame's events. False once the run is over.
bool Frame(WebGame& game) {
  const double startMs = emscripten_get_now();
  engine::Runtime& runtime = *game.runtime;
  game.window->PumpEvents(runtime.GetInput());
  if (game.driver) {
    game.driver->BeforeFrame();
    if (game.driver->Finished()) {
      game.exitCode = game.driver->ExitCode();
      if (game.exitCode != 0) game.problem = game.driver->Error();
      return false;
    }
  }
  // A script runs in frames of 1/60 s, as it does headless, so it reaches the same state.
  float dt = 1.0f / 60.0f;
  if (!game.fixedFrames && game.lastFrameMs > 0) dt = static_cast<float>((startMs - game.lastFrameMs) / 1000.0);
  game.lastFrameMs = startMs;
  runtime.Frame(dt);
  // What the frame changed is saved (and handed to IndexedDB) before its events are written.
  engine::PlayerPrefs::SaveIfDue();
  engine::EventStream::Flush();
  game.window->SwapBuffers();
  game.flight.Frame(startMs, emscripten_get_now() - startMs);
  if (!game.firstFrameDrawn) {
    game.firstFrameDrawn = true;
    std::printf("longshot: first frame at %.0f ms\n", emscripten_get_now());
    std::fflush(stdout);
    engine::Browser::FirstFrameDrawn();
  }
  return !runtime.GetInput().QuitRequested();
}

// After the last frame: the world saves and goes (the canvas keeps its last frame), the profile
// reaches IndexedDB and the page says how the run ended.
void Finish(WebGame& game) {
  game.driver.reset();
  if (!game.runtime->GetInput().QuitRequested()) game.runtime->SendQuit();
  game.runtime.reset();
  engine::EventStream::CloseFile();
  engine::AudioSystem::Shutdown();
  engine::Browser::PersistFiles();
  if (game.exitCode != 0) std::fprintf(stderr, "longshot: %s\n", game.problem.c_str());
  std::printf("longshot: the run is over (exit code %d)\n", game.exitCode);
  std::fflush(stdout);
  engine::Browser::RunEnded(game.exitCode, game.problem);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::vector<std::string> ignored;
  const std::optional<WebOptions> options =
      ParseWebOptions(std::vector<std::string>(argv + 1, argv + argc), &error, &ignored);
  if (!options) return Fail(error);
  for (const std::string& name : ignored)
    std::printf("longshot: the address's %s is not a game parameter; ignored\n", name.c_str());

  if (const std::string missing = MissingGameData(); !missing.empty()) return Fail(missing);
  if (!engine::Paths::SetProfileDir(kPersistentFolder)) return Fail(std::string("cannot use ") + kPersistentFolder);

  std::optional<engine::Script> script;
  if (!options->script.empty()) {
    const std::optional<std::string> text = ReadFile(WebOptions::kFetchedScript);
    if (!text) return Fail("the script " + options->script + " was not fetched");
    script = engine::Script::Parse(*text, options->script, &error);
    if (!script) return Fail(error);
  }

  // The page's console takes the events, a frame's once the frame's changes are saved; the log
  // goes there too (its warnings and errors), and into the events. No log file: it would grow in
  // the browser's storage.
  if (options->eventsToConsole && !engine::EventStream::OpenFile("/dev/stdout"))
    return Fail("cannot write the events to the console");
  engine::EventStream::HoldWrites(true);
  engine::Log::AddListener([](engine::LogLevel level, std::string_view text) {
    engine::EventStream::Emit("log", {{"level", engine::LogLevelName(level)}, {"text", std::string(text)}});
  });

  auto* game = new WebGame();
  game->runtime = std::make_unique<engine::Runtime>();
  engine::Runtime& runtime = *game->runtime;
  engine::LaunchOptions& launch = engine::LaunchOptions::Current();
  launch.seed = options->seed;
  launch.host = options->host;
  launch.quality = options->quality;
  launch.clock = options->clock;
  engine::Random::InitState(options->seed);
  content::RegisterAll();
  if (options->clock) engine::Clock::Pin(*options->clock);

  // The page sizes the canvas; the window takes its size and the device's pixels (capped by the
  // page, see page.js).
  game->window = engine::Window::Open(engine::WindowOptions{}, &error);
  if (!game->window) return Fail(error);
  engine::Window* window = game->window.get();
  engine::Renderer* renderer =
      runtime.AddSystem(std::make_unique<engine::Renderer>([window] { return window->DrawableSize(); }));
  const glm::ivec2 size = window->DrawableSize();
  runtime.GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
  engine::Log::Info(std::string("longshot ") + LONGSHOT_VERSION + " starting in the browser, profile " +
                    kPersistentFolder);
  // Every commit of the profile is copied to IndexedDB (one write at a time, the last one winning).
  engine::PlayerPrefs::Saved().Add([] { engine::Browser::PersistFiles(); });
  SetUpGame(runtime, launch, renderer);

  if (script) {
    engine::ScriptDriver::Hooks hooks;
    hooks.findClickPoint = [](const std::string& name) { return engine::ui::FindClickPoint(name); };
    hooks.screenshot = [renderer](const std::string& file) { return renderer->SaveScreenshot(file); };
    game->driver =
        std::make_unique<engine::ScriptDriver>(std::move(*script), options->script, runtime, std::move(hooks));
    game->fixedFrames = true;
  }
  engine::EventStream::OnEvent().Add([game](const nlohmann::json& event) {
    const auto kind = event.find("kind");
    if (kind == event.end() || !kind->is_string()) return;
    if (*kind == "kick") game->flight.Kicked();
    if (*kind == "land") {
      std::printf("%s\n", game->flight.Landed().c_str());
      std::fflush(stdout);
    }
  });

  if (engine::SceneManager::IsRegistered(0)) runtime.Scenes().LoadScene(0);
  engine::MainLoop::Run([game] { return Frame(*game); }, [game] { Finish(*game); });
  return 0;
}
