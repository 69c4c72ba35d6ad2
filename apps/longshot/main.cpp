// Longshot: the game, and its own automation client (--headless with a script).
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "apps/longshot/Autoplay.h"
#include "apps/longshot/AutoplayOptions.h"
#include "apps/longshot/GameData.h"
#include "apps/longshot/GameSetup.h"
#include "apps/longshot/MessageWindow.h"
#include "apps/longshot/OptionChecks.h"
#include "content/ContentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ProfileLock.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/ScriptDriver.h"
#include "engine/platform/StatsReporter.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UISystem.h"

#ifndef LONGSHOT_VERSION
// Stands in when the build defines no version. The string is also stored in recordings and
// compared on replay.
#define LONGSHOT_VERSION "0.0.0"
#endif

namespace {

// The command line as given. Frames, clock, kicks and window size stay text here, so that their
// own parsers can check them and word the error. Defaults cannot show whether an option was given,
// so main asks app.count() where that matters.
struct Options {
  bool headless = false;
  std::string profile;
  uint32_t seed = 1;
  std::string script;
  std::string events;
  std::string clock;
  std::string record;
  std::string replay;
  std::string frames;
  std::string quality;
  std::string host = "desktop";
  bool version = false;
  std::string window = "480x800";
  bool fullscreen = false;
  bool noVsync = false;
  std::string screenshot;
  bool stats = false;
  std::string autoplay;
  std::string kicks;
  // The default is never used as a spread: main passes the value on only when --autoplay-spread
  // was given.
  double autoplaySpread = -1.0;
  std::string autoplayTable;
};

// Exit codes: 0 done, 1 the platform failed (no window), 2 bad command line, script or files, the
// game's data not found or the profile in use by another copy, 3 a script expectation failed,
// 128 + N stopped by signal N (after saving).
constexpr int kExitPlatform = 1;
// Also returned for a second copy on the same profile, even after its message window was shown and
// closed normally.
constexpr int kExitUsage = 2;
// Added to the signal's number: SIGINT (2) gives 130, SIGTERM (15) gives 143.
constexpr int kExitSignal = 128;

// Returns the exit code so that a failed check in main can be written as one `return Usage(...)`.
int Usage(const std::string& message) {
  std::cerr << "longshot: " << message << "\n";
  return kExitUsage;
}

}  // namespace

// Works in stages whose order matters: parse and check the options, load the script or recording,
// take the profile lock, open the output files, build the runtime, run the frame loop, shut down.
// A new check belongs before the lock, where returning early has nothing to undo.
int main(int argc, char** argv) {
  // Before the window system starts, so that SDL leaves them to us.
  engine::QuitSignals::Install();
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
  app.add_option("--autoplay", o.autoplay, "Let a bot play with this policy (casual, skilled, watcher, ...)");
  app.add_option("--kicks", o.kicks, "With --autoplay: stop after this many kick cycles");
  app.add_option("--autoplay-spread", o.autoplaySpread, "With --autoplay: the kick tap's spread in seconds");
  app.add_option("--autoplay-table", o.autoplayTable,
                 "With --autoplay: the CSV of kick cycles (default: beside --events, with .csv)");
  app.add_flag("--version", o.version, "Print the version and quit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as a ParseError too. app.exit prints the help or the error and returns
    // 0 for help; its other codes are all turned into 2.
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }
  // Answered before the options are checked against each other, so --version works beside a
  // combination that would be refused.
  if (o.version) {
    std::cout << "longshot " << LONGSHOT_VERSION << "\n";
    return 0;
  }
  if (!o.script.empty() && !o.replay.empty()) return Usage("--script and --replay cannot be used together");
  if (o.headless && !o.screenshot.empty()) return Usage("--screenshot needs a window (drop --headless)");
  std::string error;
  // Negative means no limit, which the checks below and the frame loop test for.
  long long frameLimit = -1;
  // Asks whether the option was given, not whether its text is empty, so `--frames ""` goes to
  // ParseFrames instead of passing for no limit.
  if (app.count("--frames")) {
    const std::optional<long long> frames = ParseFrames(o.frames, &error);
    if (!frames) return Usage(error);
    frameLimit = *frames;
  }
  std::optional<double> clock;
  if (app.count("--clock")) {
    clock = ParseClock(o.clock, &error);
    if (!clock) return Usage(error);
  }
  const bool autoplay = app.count("--autoplay") > 0;
  std::optional<Autoplay::Settings> autoplaySettings;
  if (autoplay) {
    // Options that were not given go in as an empty string or nullopt. The seed is already final
    // here: only a replay changes it later, and a replay beside --autoplay is refused just below.
    autoplaySettings =
        AutoplaySettingsFrom(o.autoplay, o.seed, app.count("--kicks") ? o.kicks : std::string(),
                             app.count("--autoplay-spread") ? std::optional(o.autoplaySpread) : std::nullopt,
                             o.autoplayTable, o.events, &error);
    if (!autoplaySettings) return Usage(error);
    if (!o.script.empty() || !o.replay.empty()) return Usage("--autoplay cannot be used with --script or --replay");
  } else if (app.count("--kicks") || app.count("--autoplay-spread") || app.count("--autoplay-table")) {
    return Usage("--kicks, --autoplay-spread and --autoplay-table need --autoplay");
  }
  // With no window there is nothing to close, so the run needs something that can end it.
  if (o.headless && o.script.empty() && o.replay.empty() && frameLimit < 0 && !autoplay)
    return Usage("a headless run needs --script, --replay, --autoplay or --frames");
  if (app.count("--profile") && o.profile.empty())
    return Usage("--profile needs a folder; an empty name would silently use the default profile");

  int width = 480, height = 800;
  if (!engine::Window::ParseSize(o.window, &width, &height))
    return Usage("--window takes WxH with each side from 1 to " + std::to_string(engine::Window::kMaxSide) +
                 ", such as 480x800");

  // Files first: a bad path stops the run before anything is written. Without its tables and
  // atlas the game would play with defaults and an invisible interface: it stops instead.
  if (const std::string missing = MissingGameData(); !missing.empty()) return Usage(missing);
  // Has to come before ProfileDir() is read: the write checks, the lock and the log all use that
  // folder.
  if (!o.profile.empty() && !engine::Paths::SetProfileDir(o.profile))
    return Usage("cannot use profile folder " + o.profile);
  const std::filesystem::path profileDir = engine::Paths::ProfileDir();
  // What the run writes may not overwrite what it reads, nor the profile's own files.
  const std::string table = autoplaySettings ? autoplaySettings->table : std::string();
  // Uses the table path from the finished settings, not the raw option, so a default name made
  // from --events is checked as well.
  for (const auto& [option, path] :
       {std::pair{"--events", o.events}, std::pair{"--record", o.record}, std::pair{"--autoplay-table", table}}) {
    if (path.empty()) continue;
    std::string problem = WriteTargetProblem(option, path, profileDir);
    // Each check runs only while `problem` is empty, so the first one found is the one reported.
    if (problem.empty()) problem = SameFileProblem(option, path, "--script", o.script);
    if (problem.empty()) problem = SameFileProblem(option, path, "--replay", o.replay);
    if (!problem.empty()) return Usage(problem);
  }
  // Together with the loop below this covers the three pairs of outputs: events with recording,
  // table with events, table with recording.
  if (const std::string same = SameFileProblem("--events", o.events, "--record", o.record); !same.empty())
    return Usage(same);
  for (const auto& [option, path] : {std::pair{"--events", o.events}, std::pair{"--record", o.record}})
    if (const std::string same = SameFileProblem("--autoplay-table", table, option, path); !same.empty())
      return Usage(same);
  // Loaded this early so that a script with errors ends the run before the lock, the window or any
  // output file. It waits here until the driver takes it.
  std::optional<engine::Script> script;
  if (!o.script.empty()) {
    script = engine::Script::Load(o.script, &error);
    if (!script) return Usage(error);
  }
  std::optional<engine::InputReplayer> replayer;
  if (!o.replay.empty()) {
    replayer = engine::InputReplayer::Load(o.replay, &error);
    if (!replayer) return Usage(error);
    // A replay runs with the seed and clock it was recorded with.
    const engine::RecordingInfo& made = replayer->Info();
    // A recording without a seed leaves the one from the command line in force.
    if (made.seed) {
      // Only a seed the user typed can conflict; the default 1 does not. For a recording made with
      // 7, no --seed runs with 7, --seed 7 is accepted and --seed 1 is refused.
      if (app.count("--seed") && o.seed != *made.seed)
        return Usage("--seed " + std::to_string(o.seed) + " differs from the seed " + std::to_string(*made.seed) +
                     " the recording " + o.replay + " was made with; leave --seed out to replay it");
      o.seed = *made.seed;
    }
    if (made.clockStart) {
      // `clock` is set only by --clock up to here, so testing it is enough to know the option was
      // given.
      if (clock && *clock != *made.clockStart)
        return Usage("--clock " + o.clock + " differs from the clock the recording " + o.replay +
                     " was made with; leave --clock out to replay it");
      clock = made.clockStart;
    }
    // Only a warning: the replay goes ahead.
    if (!made.version.empty() && made.version != LONGSHOT_VERSION)
      std::cerr << "longshot: " << o.replay << " was recorded by version " << made.version << ", this is "
                << LONGSHOT_VERSION << "; the replay may not reach the same state\n";
  }

  // One copy of the game a profile: a second one would overwrite the first one's progress.
  engine::ProfileLock::Result lockResult = engine::ProfileLock::Result::Locked;
  std::string lockMessage;
  // Held until main returns. It is declared before the window and the runtime, so it is released
  // after both are destroyed, and another copy cannot take the profile during shutdown.
  const std::unique_ptr<engine::ProfileLock> profileLock =
      engine::ProfileLock::Acquire(profileDir, &lockResult, &lockMessage);
  if (lockResult == engine::ProfileLock::Result::HeldByAnother) {
    std::cerr << "longshot: " << lockMessage << "\n";
    // A headless run has only stderr to report on.
    if (o.headless) return kExitUsage;
    std::string windowError;
    engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.fullscreen = o.fullscreen;
    // The window outlives the runtime, whose renderer frees GPU objects while the context is current.
    std::unique_ptr<engine::Window> messageWindow = engine::Window::Open(wo, &windowError);
    if (!messageWindow) return kExitUsage;
    engine::Runtime messageRuntime;
    engine::Window* w = messageWindow.get();
    engine::Renderer* messageRenderer =
        messageRuntime.AddSystem(std::make_unique<engine::Renderer>([w] { return w->DrawableSize(); }));
    // Same rule as the main run: --frames wins, a screenshot alone means 60 frames, and otherwise
    // -1 is passed.
    const long long limit = frameLimit >= 0 ? frameLimit : (o.screenshot.empty() ? -1 : 60);
    if (!ShowMessageWindow(messageRuntime, *messageWindow, *messageRenderer, "Longshot is already running", lockMessage,
                           limit, o.screenshot))
      std::cerr << "longshot: could not write " << o.screenshot << "\n";
    return kExitUsage;
  }

  // Opened only after the lock is settled, so a copy turned away above never touches the events
  // file.
  if (!o.events.empty() && !engine::EventStream::OpenFile(o.events))
    return Usage("cannot write events file " + o.events);
  // The file shows a frame's events once the frame's changes are saved (see the frame loop); a run
  // that stops early still writes what it holds.
  engine::EventStream::HoldWrites(true);
  // Covers the early returns below. A normal run closes the file itself near the end of main, so
  // CloseFile is called twice and has to accept that.
  std::atexit([] { engine::EventStream::CloseFile(); });

  // Lies in the profile folder, so it too waits for the lock.
  engine::Log::OpenFile((profileDir / "longshot.log").string());
  // A lock that cannot be made is no reason to refuse to play; only one held by another copy is.
  if (lockResult == engine::ProfileLock::Result::Unavailable)
    engine::Log::Warn(lockMessage + "; running without the lock");
  engine::Log::AddListener([](engine::LogLevel level, std::string_view text) {
    engine::EventStream::Emit("log", {{"level", engine::LogLevelName(level)}, {"text", std::string(text)}});
  });

  // The window outlives the runtime: the world's GPU objects go while the GL context is current.
  std::unique_ptr<engine::Window> window;
  engine::Runtime runtime;
  // A reference to the shared options, so what is set here is what Current() gives elsewhere. Fill
  // it in before SetUpGame, which receives it.
  engine::LaunchOptions& launch = engine::LaunchOptions::Current();
  launch.headless = o.headless;
  launch.seed = o.seed;
  launch.host = o.host;
  // Left alone without --quality, so the detected level stays.
  if (!o.quality.empty()) launch.quality = o.quality;
  launch.clock = clock;
  // o.seed is the recording's seed by now if one is replayed. The same value goes into launch.seed
  // and into a new recording, and the three must agree for a replay to match.
  engine::Random::InitState(o.seed);
  // The world's templates, shared assets and scenes.
  content::RegisterAll();
  if (clock) engine::Clock::Pin(*clock);

  // Stays null in a headless run. The stats reporter and SetUpGame are handed it either way and
  // must cope with null.
  engine::Renderer* renderer = nullptr;
  if (!o.headless) {
    engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.fullscreen = o.fullscreen;
    wo.vsync = !o.noVsync;
    window = engine::Window::Open(wo, &error);
    if (!window) {
      std::cerr << "longshot: " << error << "\n";
      return kExitPlatform;
    }
    engine::Window* w = window.get();
    // The runtime owns the renderer; the raw pointer is good for as long as the runtime lives. The
    // lambda asks the window on each call, so a changed size is picked up.
    renderer = runtime.AddSystem(std::make_unique<engine::Renderer>([w] { return w->DrawableSize(); }));
    const glm::ivec2 size = window->DrawableSize();
    runtime.GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
  }
  if (o.stats) runtime.AddSystem(std::make_unique<engine::StatsReporter>(renderer));
  engine::Log::Info(std::string("longshot ") + LONGSHOT_VERSION + " starting, profile " + profileDir.string());
  SetUpGame(runtime, launch, renderer);

  std::unique_ptr<engine::InputRecorder> recorder;
  if (!o.record.empty()) {
    // The replay branch above reads these three back: the seed and clock to run with, the version
    // to warn about a mismatch.
    engine::RecordingInfo info;
    info.seed = o.seed;
    info.version = LONGSHOT_VERSION;
    info.clockStart = clock;
    recorder = std::make_unique<engine::InputRecorder>(runtime, o.record, info);
    // The file is opened by the constructor, so a bad path shows only here, after the window is
    // up.
    if (!recorder->IsOpen()) return Usage("cannot write recording " + o.record);
  }
  std::unique_ptr<engine::ScriptDriver> driver;
  if (script) {
    engine::ScriptDriver::Hooks hooks;
    // The interface answers `click NAME`.
    hooks.findClickPoint = [](const std::string& name) { return engine::ui::FindClickPoint(name); };
    // Hooks without a backing object stay unset: no screenshots without a renderer, no clock
    // reports without a recorder.
    if (renderer) hooks.screenshot = [renderer](const std::string& file) { return renderer->SaveScreenshot(file); };
    // Holds a raw pointer that dies with recorder.reset() after the loop, so the driver must not
    // run commands past that point.
    if (recorder) hooks.clockMoved = [r = recorder.get()](double s) { r->ClockMoved(s); };
    // Moves the script out. Later code must test `driver`, since the optional `script` still
    // counts as set.
    driver = std::make_unique<engine::ScriptDriver>(std::move(*script), o.script, runtime, std::move(hooks));
  }

  std::unique_ptr<Autoplay> bot;
  if (autoplaySettings) {
    // Empties the settings in the same way; `table` was copied from them earlier.
    bot = std::make_unique<Autoplay>(std::move(*autoplaySettings), runtime);
    if (!bot->Open(&error)) return Usage(error);
  }

  // The game's first scene, when the content has one.
  if (engine::SceneManager::IsRegistered(0)) runtime.Scenes().LoadScene(0);

  // Scripted and replayed runs step in frames of 1/60 s, so they reach the same state every time.
  const bool fixedFrames = o.headless || driver || replayer;  // a windowed bot plays in real time
  // A limit given with --frames stays as it is.
  if (!o.screenshot.empty() && frameLimit < 0) frameLimit = 60;
  int exitCode = 0;
  // Read after the first scene has loaded, so the loading time does not end up in the first
  // frame's step.
  auto last = std::chrono::steady_clock::now();
  // Each pass gathers input from the window, script, bot or recording, then runs one frame, saves,
  // writes events and shows the picture. The limit is tested at the top, so --frames 60 runs
  // frames 0 to 59. Leave the loop with break, not return, or the shutdown steps below are
  // skipped.
  for (long long frame = 0;; ++frame) {
    if (frameLimit >= 0 && frame >= frameLimit) break;
    // Signals are polled between frames, so saving happens in ordinary code with no frame half
    // done.
    if (const int signal = engine::QuitSignals::Received()) {
      engine::Log::Info(std::string("stopping on ") + engine::QuitSignals::Name(signal) + "; saving the profile");
      exitCode = kExitSignal + signal;
      break;
    }
    if (window) window->PumpEvents(runtime.GetInput());
    if (driver) {
      driver->BeforeFrame();
      // Tested after BeforeFrame, so a script that finishes there ends the run without another
      // frame.
      if (driver->Finished()) {
        exitCode = driver->ExitCode();
        if (exitCode != 0) std::cerr << "longshot: " << driver->Error() << "\n";
        break;
      }
    }
    if (bot) {
      bot->BeforeFrame();
      if (bot->Finished()) {
        exitCode = bot->ExitCode();
        if (exitCode != 0) std::cerr << "longshot: " << bot->Error() << "\n";
        break;
      }
    }
    if (replayer) {
      // Tested before feeding input, and against the engine's own frame count, not the loop's. A
      // replay that runs out leaves the exit code at 0.
      if (replayer->Finished(engine::Time::FrameCount())) break;
      replayer->BeforeFrame(runtime);
    }
    // With fixed frames this step holds however long the frame really took: 600 frames are 10 s of
    // game time.
    float dt = 1.0f / 60.0f;
    if (!fixedFrames) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      // The step runs from one reading to the next, so time spent waiting in SwapBuffers is
      // counted.
      last = now;
    }
    runtime.Frame(dt);
    // What the frame changed is saved before its events are written and before it is shown.
    engine::PlayerPrefs::SaveIfDue();
    engine::EventStream::Flush();
    if (window) window->SwapBuffers();
    // Tested last, so the frame in which the player quits is still saved and shown.
    if (runtime.GetInput().QuitRequested()) break;
  }
  // Runs however the loop ended. A failed write replaces the exit code, even one set by a signal
  // or a script.
  if (!o.screenshot.empty() && renderer && !renderer->SaveScreenshot(o.screenshot)) {
    std::cerr << "longshot: could not write " << o.screenshot << "\n";
    exitCode = kExitPlatform;
  }
  // Runs ended by a limit, signal, script, bot or replay had no quit request, so the runtime is
  // told here.
  if (!runtime.GetInput().QuitRequested()) runtime.SendQuit();
  recorder.reset();
  // Comes after SendQuit, so events emitted while quitting still reach the file.
  engine::EventStream::CloseFile();
  // The sound device closes before the window shuts SDL down.
  engine::AudioSystem::Shutdown();
  // Locals go in reverse order from here: bot and driver first, then the runtime they refer to,
  // then the window, and the profile lock after them.
  return exitCode;
}
