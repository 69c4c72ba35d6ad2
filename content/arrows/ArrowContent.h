#pragma once
// The swing arrow: the six arrow skins "Prefabs/Arrow/Arrow0" … "Arrow5" (each an ArrowItem with
// its turning child "arrowtra"), the swing controller's object and the upgrade-tutorial hint arrows.
#include <vector>

#include "engine/render/Color.h"

namespace engine {
class GameObject;
}

namespace content {

constexpr int kArrowSkinCount = 6;

// Arrow skin `index` (0–5) under `parent`; nullptr outside 0–5. It is on the kicker's layer, and
// shows faded through the kicker where the kicker stands in front of it.
engine::GameObject* BuildArrowSkin(int index, engine::GameObject* parent);
// The colours skin `index` is drawn in (unlit): its outline's first, then its fills'.
std::vector<engine::Color> ArrowSkinColours(int index);

// The object "SwingController" on the ground under the tee, with the SwingController (which loads
// the profile's arrow skin when it is created). Needs the content registered.
engine::GameObject* BuildSwing(engine::GameObject* parent = nullptr);

// The hint arrows "ArrowAnimation" with children "Arrow_0" and "Arrow_1" beside the kicking spot.
engine::GameObject* BuildHintArrows(engine::GameObject* parent = nullptr);

}  // namespace content
