#pragma once

namespace engine {
class GameObject;
namespace ui {
class UIProgressBar;
}
}  // namespace engine

namespace content {

// The title screen under `parent`: the game's name over the sky, the kicker's silhouette on the
// start hill with the ball flying off, the progress bar and the version line, above every screen
// of the scene. The sky is opaque and swallows every tap, so nothing under it shows or reacts.
// The start scene shows it while the game loads (`popIn`: the name pops in), and the game scene's
// loading screen is the same picture, so the bar runs on across the change of scene. Returns the
// bar, named "slider".
engine::ui::UIProgressBar* BuildTitleScreen(engine::GameObject* parent, bool popIn);

}  // namespace content
