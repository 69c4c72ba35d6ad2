#pragma once
// Pieces both scenes are built from.
#include <string>

namespace engine {
class GameObject;
namespace ui {
class UIProgressBar;
}
}  // namespace engine

namespace content {

// The interface root of a scene: a UIRoot scaled to a virtual height of 800, with its
// UIController; objects on the interface layer.
engine::GameObject* BuildInterfaceRoot(engine::GameObject* parent = nullptr);
// A rounded loading bar centred at virtual height `y` (pixels from the top) under `parent`.
engine::ui::UIProgressBar* BuildLoadingBar(engine::GameObject* parent, const std::string& name, float y);
// The sun, the sky and the fog of the world.
void BuildLighting(engine::GameObject* parent = nullptr);

}  // namespace content
