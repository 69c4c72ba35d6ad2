#pragma once
#include <string>

namespace engine {
class Runtime;
class Window;
class Renderer;
}  // namespace engine

// Shows a message that stops the game in its window, until the window is closed, the pointer or
// Esc (the back key) is pressed, or `frameLimit` frames have passed (when it is 0 or more). Saves the last
// frame to `screenshot` when one is named; false when that failed.
bool ShowMessageWindow(engine::Runtime& runtime, engine::Window& window, engine::Renderer& renderer,
                       const std::string& title, const std::string& text, long long frameLimit,
                       const std::string& screenshot);
