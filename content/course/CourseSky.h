#pragma once

namespace engine {
class GameObject;
}

namespace content::course {

// The sky material: a vertical gradient with three scrolling cloud-band textures
// ("_FrontTex", "_RightTex", "_BackTex"); made once and set as the scene's skybox.
void SetupSky();
// The clouds: soft white puffs under a "cloud" child of `parent`, placed by the road builder.
void BuildClouds(engine::GameObject* parent);

}  // namespace content::course
