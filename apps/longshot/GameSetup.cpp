#include "apps/longshot/GameSetup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"
#include "game/host/HostLayer.h"
#include "game/host/Platform.h"
#include "game/progression/PlayerPrefsManager.h"

bool SetUpGame(engine::Runtime& runtime, const engine::LaunchOptions& options, engine::Renderer* renderer) {
  const bool profileOpen = PlayerPrefsManager::OpenProfile();
  if (!profileOpen) engine::Log::Error("the profile could not be opened; playing on a profile kept in memory");

  if (options.headless) engine::AudioSystem::SetSilent(true);

  Platform::SetHost(MakeHost(options.host, options.headless));
  Platform::Attach(runtime);
  // The interface draws over the 3D cameras.
  if (renderer) engine::ui::UIRenderer::Install(*renderer);
  if (renderer)
    Platform::SetScreenshotWriter(
        [renderer](const std::filesystem::path& file) { return renderer->SaveScreenshot(file.string()); });

  return profileOpen;
}
