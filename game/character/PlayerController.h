#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/shared/SceneSingleton.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

// Loads the chosen character's skin onto the shared skeleton and keeps the character's projected
// shadow in step. On the character's root.
class PlayerController : public SceneSingleton<PlayerController> {
 public:
  // Objects that cast the projected shadow; entry 0 is the current skin (scene-set).
  std::vector<engine::Ref<engine::GameObject>> TargetRenderObjList;
  // The skeleton's bones by name (taken from the skeleton's TransDicts on first use).
  std::unordered_map<std::string, engine::Transform*> BonesTrsDict;
  std::string CurSkinName;
  engine::Ref<engine::GameObject> CurSkinObj;
  std::string resPath = "Prefabs/Players/";

  // The template that makes the character's projected shadow (a CharacterShadow provider).
  static constexpr const char* SHADOW_TEMPLATE = "Items/PlayerRealTimeShadow";

  // Shows the skin of the profile's current character.
  void InitPlayer();
  // Shows the skin of this model name (a template under resPath); nothing when it is shown.
  void ReShowCharacter(const std::string& name);
  // Shows the skin of the character with this index in GameDefine::PlayerModelName.
  void ReShowCharacter(int index);
  // Refreshes the projected shadow.
  void ResetPlayerShadow();
  // True when a skin is shown and its model name is checkname.
  bool CheckSkinName(std::string_view checkname) const;
  // Binds a skin (its own skinned mesh and each direct child with a BoneSave) to the bones of a
  // skeleton by name; a missing bone is logged and stood in for at its rest pose. Also used for
  // the character pictures, whose skins stand on skeletons of their own.
  static void BindSkinParts(engine::GameObject& skin, const std::unordered_map<std::string, engine::Transform*>& bones);

 protected:
  void Start() override;

 private:
  // Gives the skinned mesh of `part` the bones its BoneSave names, in order.
  static void BindSkin(engine::GameObject& part, engine::GameObject& skin,
                       const std::unordered_map<std::string, engine::Transform*>& skeleton);
};
