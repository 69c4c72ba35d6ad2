#include "apps/longshot/GameSetup.h"

#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "game/host/HostLayer.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"

namespace {

// The player hears of a profile that cannot be saved once (until saving works again), through the
// host's toast; a failure before the host is up waits for it.
bool hostUp = false;
std::optional<std::string> untoldFailure;

void TellSaveFailure(const std::string& reason) {
  const std::string text = "Progress cannot be saved: " + reason;
  if (hostUp)
    Platform::ToastLong(text);
  else
    untoldFailure = text;
}

}  // namespace

bool SetUpGame(engine::Runtime& runtime, const engine::LaunchOptions& options, engine::Renderer* renderer) {
  engine::PlayerPrefs::SaveFailed().Add(TellSaveFailure);
  const bool profileOpen = PlayerPrefsManager::OpenProfile();
  if (!profileOpen) engine::Log::Error("the profile could not be opened; playing on a profile kept in memory");

  if (options.headless) engine::AudioSystem::SetSilent(true);

  Platform::SetHost(MakeHost(options.host, options.headless));
  Platform::Attach(runtime);
  hostUp = true;
  if (untoldFailure) Platform::ToastLong(*untoldFailure);
  untoldFailure.reset();
  // The interface draws over the 3D cameras.
  if (renderer) engine::ui::UIRenderer::Install(*renderer);
  if (renderer)
    Platform::SetScreenshotWriter(
        [renderer](const std::filesystem::path& file) { return renderer->SaveScreenshot(file.string()); });

  return profileOpen;
}
