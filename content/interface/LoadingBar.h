#pragma once
#include <string>

namespace engine {
class GameObject;
namespace ui {
class UIProgressBar;
}
}  // namespace engine

namespace content {

// A rounded loading bar centred at virtual height `y` (pixels from the top) under `parent`, on a
// panel above every screen of the scene. The title screen of both scenes shows one.
engine::ui::UIProgressBar* BuildLoadingBar(engine::GameObject* parent, const std::string& name, float y);

}  // namespace content
