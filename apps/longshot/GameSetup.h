#pragma once

namespace engine {
class Runtime;
class Renderer;
struct LaunchOptions;
}  // namespace engine

// Connects the game to the platform for this run: the profile, the host layer, sound, the
// interface's drawing and the screenshot writer.
// Returns false, with a log line, when the profile cannot be opened.
bool SetUpGame(engine::Runtime& runtime, const engine::LaunchOptions& options, engine::Renderer* renderer);
