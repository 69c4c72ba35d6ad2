#pragma once
// The kicking character: one skeleton, its clips, and the eight skins registered as templates
// "Prefabs/Players/<model name>" (the names of GameDefine::PlayerModelName).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace content {

// The skeleton's bones, root first, in their rest pose (standing, arms hanging, facing +z);
// the character's feet stand on its root's origin.
const std::vector<engine::BoneDef>& KickerBones();
// Rest-pose matrix of each bone in the character root's space, by bone name.
engine::Mat4 KickerRestMatrix(const std::string& bone);

// The character's clips: "faqiu" (the kick), "Idle", "Idle2", "Idle3", "Idle13", "Idle10",
// "Idle11", "Idle12", in that order. Read once, at first use, from the text assets
// KickerClipPath(name) (assets/Data/KickerClips/<name>.txt) and shared; a missing or broken file
// is logged with its file and line, and that clip stands at the rest pose.
const std::vector<std::shared_ptr<const engine::AnimationClip>>& KickerClips();
const std::vector<std::string>& KickerClipNames();
// The text asset of a clip: "Data/KickerClips/<name>".
std::string KickerClipPath(const std::string& name);
// Clip time of the kick's strike (its OnSwingMethodCalled event), in seconds.
float KickerStrikeTime();
// Where the right foot's toes are, in the character root's space, at the strike frame: place the
// character so this point touches the ball.
engine::Vec3 KickerStrikePoint();
// Puts the character (its root) on the ground behind a resting ball so that, approaching at
// `approachYawDegrees` (positive: from the left, turning towards +x), its right toes meet the back
// of the ball at the strike frame.
void PlaceKickerBehindBall(engine::GameObject* kicker, engine::Vec3 ballCentre, float ballRadius,
                           float approachYawDegrees = 20.0f);

// Builds the whole character under `parent`: root "Player" with its Animation (every clip, bone
// root the skeleton), PlayerAnimator, PlayerController, the skeleton "Skeleton" with TransDicts,
// and the strike and charge effects. The skin is loaded by PlayerController on its first frame.
engine::GameObject* BuildKicker(engine::GameObject* parent = nullptr);

// Builds the skin of a model name under `parent` (what the template "Prefabs/Players/<name>" makes);
// nullptr for an unknown name.
engine::GameObject* BuildKickerSkin(const std::string& modelName, engine::GameObject* parent);

}  // namespace content
