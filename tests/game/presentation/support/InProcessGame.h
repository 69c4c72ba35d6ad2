#pragma once
// The whole game in the test's process, as the binary runs it: a fresh profile in a folder of
// its own, no host, silent sound, the start scene loading the game scene, and an automation
// script fed before every frame. Windowed when given a renderer's window. Used by tests and
// benchmarks alike: problems are reported in `error`, not as test failures.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Script.h"
#include "engine/platform/ScriptDriver.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/host/HostLayer.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"

class InProcessGame {
 public:
  // `window`: draw into it (480 × 800); null: headless.
  InProcessGame(const std::string& script, std::optional<std::string> quality = std::nullopt,
                engine::Window* window = nullptr)
      : dir_(std::filesystem::temp_directory_path() /
             ("longshot-inprocess-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (!engine::Paths::SetProfileDir(dir_.string())) error = "cannot use profile folder " + dir_.string();
    // The runtime first, as the program makes it: its launch options, seed and content follow.
    runtime = std::make_unique<engine::Runtime>();
    engine::LaunchOptions& launch = engine::LaunchOptions::Current();
    launch = engine::LaunchOptions{};
    launch.headless = window == nullptr;
    launch.seed = 7;
    launch.host = "none";
    launch.quality = std::move(quality);
    engine::Random::InitState(7);
    engine::AudioSystem::SetSilent(true);
    content::RegisterAll();
    if (window) {
      renderer = runtime->AddSystem(std::make_unique<engine::Renderer>([window] { return window->DrawableSize(); }));
      const glm::ivec2 size = window->DrawableSize();
      runtime->GetInput().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    } else {
      engine::Screen::SetSize(480, 800);
      runtime->GetInput().SetScreenSize({480.0f, 800.0f});
    }
    PlayerPrefsManager::OpenProfile();
    Platform::SetHost(MakeHost("none", window == nullptr));
    Platform::Attach(*runtime);
    if (renderer) engine::ui::UIRenderer::Install(*renderer);
    std::optional<engine::Script> parsed = engine::Script::Parse(script, "in-process", &error);
    if (parsed) {
      engine::ScriptDriver::Hooks hooks;
      hooks.findClickPoint = [](const std::string& name) { return engine::ui::FindClickPoint(name); };
      driver = std::make_unique<engine::ScriptDriver>(std::move(*parsed), "in-process", *runtime, hooks);
    }
    runtime->Scenes().LoadScene(0);
  }
  ~InProcessGame() {
    driver.reset();
    Platform::SetHost(nullptr);
    runtime.reset();  // saves and closes its profile
    std::filesystem::remove_all(dir_);
  }

  // One frame of 1/60 s after the script's turn; false once the script has ended.
  bool Step() {
    if (!driver) return false;
    driver->BeforeFrame();
    if (driver->Finished()) return false;
    runtime->Frame(1.0f / 60.0f);
    return true;
  }
  // Frames until the script ends (or `limit` frames), calling `each` after every frame. Returns
  // the script's exit code (0: it ran to its end), with `error` saying why otherwise.
  int RunScript(const std::function<void()>& each = {}, int limit = 60 * 200) {
    for (int i = 0; i < limit && Step(); ++i)
      if (each) each();
    if (!driver) return 2;
    if (driver->ExitCode() != 0) error = driver->Error();
    return driver->ExitCode();
  }

  std::unique_ptr<engine::Runtime> runtime;
  engine::Renderer* renderer = nullptr;
  std::unique_ptr<engine::ScriptDriver> driver;
  std::string error;  // empty while all is well

 private:
  std::filesystem::path dir_;
  static inline int count_ = 0;
};
