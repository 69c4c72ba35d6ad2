#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Builds the game scene's interface under the UI root: the screen manager, the top bar with the
// gold counter, the entry buttons, the distance bars, the kick's judgement, gold amounts, flag and
// record line, the result dialog, the reward icons, the reset fade, the character and arrow
// pictures, and the mission, character and arrow screens. Returns the object that carries the
// UIManager.
engine::GameObject* BuildGameInterface(engine::GameObject* uiRoot);

}  // namespace content
