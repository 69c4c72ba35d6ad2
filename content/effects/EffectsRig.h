#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The layer of the effects' own world, seen only by the effects camera.
constexpr int kEffectsLayer = 10;  // CameraLayers::Effects
// Where the effects camera draws among the renderer's overlays: over the interface (order 0),
// under the host's adverts (1000).
constexpr int kEffectsOverlayOrder = 500;

// The effects manager of the game scene: "FxManager" with "Fx_World" (the bounce ring, the car
// smoke and its shards, in the game's world) and "Fx_Interface" (gold bursts, ribbons, the glow,
// the flash, fireworks and the upgrade firework, in interface units on kEffectsLayer) with the
// effects camera "FxCamera" (orthographic, 800 units high, drawn over the interface). Returns the
// manager's object.
engine::GameObject* BuildEffects(engine::Scene& scene);

}  // namespace content
