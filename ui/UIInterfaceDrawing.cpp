/*
 * Installs the UI renderer on the current runtime's renderer, then adds an empty system as a
 * marker that turns later calls into no-ops.
 */
#include "ui/UIInterfaceDrawing.h"

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeSystem.h"
#include "engine/ui/UIRenderer.h"

namespace {
// Marks a runtime whose renderer already draws the interface.
class InterfaceDrawn : public engine::RuntimeSystem {};
}  // namespace

void EnsureInterfaceDrawn() {
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::Renderer* renderer = runtime.GetSystem<engine::Renderer>();
  // Without a renderer no marker is added, so a later call can still install.
  if (!renderer || runtime.GetSystem<InterfaceDrawn>()) return;
  engine::ui::UIRenderer::Install(*renderer, 0);
  runtime.AddSystem(std::make_unique<InterfaceDrawn>());
}
