#pragma once
// The swing arrow: the six arrow skins "Prefabs/Arrow/Arrow0" … "Arrow5" (each an ArrowItem with
// its turning child "arrowtra"), the swing controller's object and the upgrade-tutorial hint arrows.
namespace engine {
class GameObject;
}

namespace content {

constexpr int kArrowSkinCount = 6;

// Arrow skin `index` (0–5) under `parent`; nullptr outside 0–5.
engine::GameObject* BuildArrowSkin(int index, engine::GameObject* parent);

// The object "SwingController" on the ground under the tee, with the SwingController (which loads
// the profile's arrow skin when it is created). Needs the content registered.
engine::GameObject* BuildSwing(engine::GameObject* parent = nullptr);

// The hint arrows "ArrowAnimation" with children "Arrow_0" and "Arrow_1" beside the kicking spot.
engine::GameObject* BuildHintArrows(engine::GameObject* parent = nullptr);

}  // namespace content
