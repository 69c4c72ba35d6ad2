#pragma once
// Pieces both scenes are built from.
namespace engine {
class GameObject;
}

namespace content {

// The interface root of a scene: a UIRoot scaled to a virtual height of 800, with its
// UIController; objects on the interface layer.
engine::GameObject* BuildInterfaceRoot(engine::GameObject* parent = nullptr);
// The sun, the sky and the fog of the world.
void BuildLighting(engine::GameObject* parent = nullptr);

}  // namespace content
