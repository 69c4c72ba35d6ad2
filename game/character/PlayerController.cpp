/*
 * Puts a character's skin on a skeleton that stays in place while skins come and go. Start looks
 * up the profile's character index, which becomes a model name and then a template. The new skin
 * is created and bound to the bones by name before the previous one is removed, so a failed load
 * leaves the current skin standing. The shadow is refreshed last, because it reads the target list
 * that the swap has just updated.
 */
#include "game/character/PlayerController.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/character/BoneSave.h"
#include "game/character/CharacterShadow.h"
#include "game/character/DeviceQuality.h"
#include "game/character/TransDicts.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/shared/ActiveStateUtil.h"
#include "game/shared/GameDefine.h"

namespace {

// The skinned mesh that belongs to this part: on the part itself, else the first one below it
// that is not inside another part with its own bone list.
engine::SkinnedMeshRenderer* FindSkinnedMesh(engine::GameObject& part) {
  if (auto* own = part.GetComponent<engine::SkinnedMeshRenderer>()) return own;
  for (engine::Transform* child : part.transform().Children()) {
    engine::GameObject& c = child->gameObject();
    // Such a child is bound by its own bone list in BindSkinParts; taking its mesh here would give
    // it the bones of the part above.
    if (c.GetComponent<BoneSave>()) continue;
    if (auto* found = FindSkinnedMesh(c)) return found;
  }
  return nullptr;
}

}  // namespace

void PlayerController::Start() {
  InitPlayer();
}

void PlayerController::InitPlayer() {
  ReShowCharacter(PlayerPrefsManager::GetCurCharacter());
}

bool PlayerController::CheckSkinName(std::string_view checkname) const {
  // Without the empty test, an empty checkname would match before a skin has been shown.
  return !CurSkinName.empty() && CurSkinName == checkname;
}

void PlayerController::ReShowCharacter(int index) {
  if (index < 0 || index >= static_cast<int>(GameDefine::PlayerModelName.size())) {
    engine::Log::Warn("PlayerController: no character of index " + std::to_string(index) + "; the skin stays " +
                      (CurSkinName.empty() ? std::string("unset") : CurSkinName));
    return;
  }
  ReShowCharacter(std::string(GameDefine::PlayerModelName[static_cast<size_t>(index)]));
}

void PlayerController::ReShowCharacter(const std::string& name) {
  // A repeated request ends here, so neither the skin nor the shadow is rebuilt.
  if (CheckSkinName(name)) return;
  engine::GameObject* skin = engine::Resources::Instantiate(resPath + name, &gameObject());
  if (!skin) {
    engine::Log::Warn("PlayerController: no skin template " + resPath + name + "; the skin stays " +
                      (CurSkinName.empty() ? std::string("unset") : CurSkinName));
    return;
  }
  if (BonesTrsDict.empty()) {
    if (auto* table = gameObject().GetComponentInChildren<TransDicts>(true)) {
      table->BuildDict();
      BonesTrsDict = table->TransDict;
    }
  }
  BindSkinParts(*skin, BonesTrsDict);
  if (auto* animation = gameObject().GetComponentInChildren<engine::Animation>(true))
    animation->cullingType = engine::AnimationCullingType::AlwaysAnimate;

  if (engine::GameObject* previous = CurSkinObj.Get()) {
    // Deactivated first, so the old skin is hidden even if its removal takes effect later.
    ActiveStateUtil::SetActiveRecursive(previous, false);
    engine::Destroy(previous);
  }
  CurSkinName = name;
  CurSkinObj.Reset(skin);
  if (DeviceQuality::EffectsOn()) {
    // Slot 0 belongs to the skin; further targets set in the scene are left as they are.
    if (TargetRenderObjList.empty()) TargetRenderObjList.emplace_back();
    TargetRenderObjList[0].Reset(skin);
  }
  ResetPlayerShadow();
}

void PlayerController::BindSkinParts(engine::GameObject& skin,
                                     const std::unordered_map<std::string, engine::Transform*>& bones) {
  BindSkin(skin, skin, bones);
  for (engine::Transform* child : std::vector<engine::Transform*>(skin.transform().Children()))
    if (child->gameObject().GetComponent<BoneSave>()) BindSkin(child->gameObject(), skin, bones);
}

void PlayerController::BindSkin(engine::GameObject& part, engine::GameObject& skin,
                                const std::unordered_map<std::string, engine::Transform*>& skeleton) {
  auto* save = part.GetComponent<BoneSave>();
  engine::SkinnedMeshRenderer* mesh = FindSkinnedMesh(part);
  if (!save || !mesh) {
    engine::Log::Warn("PlayerController: skin part " + part.Name() + " has no " + (save ? "skinned mesh" : "BoneSave"));
    return;
  }
  const auto& bindPoses = mesh->GetMesh() ? mesh->GetMesh()->bindPoses : std::vector<engine::Mat4>{};
  std::vector<engine::Transform*> bones;
  bones.reserve(save->list.size());
  // Each name adds exactly one entry, so bone i of the list stays bone i of the mesh.
  for (size_t i = 0; i < save->list.size(); ++i) {
    const std::string& boneName = save->list[i];
    auto it = skeleton.find(boneName);
    if (it != skeleton.end() && it->second) {
      bones.push_back(it->second);
      continue;
    }
    engine::Log::Warn("Find bone erro=" + boneName);
    // The mesh's bone indices count on this slot: a stand-in posed at the bone's rest pose under
    // the skin keeps the part's vertices where they were modelled, and the later bones in place.
    engine::GameObject* standIn = engine::GameObject::Create(boneName + " (missing)", &skin);
    if (i < bindPoses.size()) {
      const engine::Mat4 rest = glm::inverse(bindPoses[i]);
      standIn->transform().SetLocalPosition(engine::Vec3(rest[3]));
      standIn->transform().SetLocalRotation(glm::quat_cast(engine::Mat4(rest)));
    }
    bones.push_back(&standIn->transform());
  }
  mesh->SetBones(std::move(bones));
  mesh->SetEnabled(true);
  mesh->updateWhenOffscreen = true;
}

void PlayerController::ResetPlayerShadow() {
  CharacterShadow* shadow = engine::Service<CharacterShadow>();
  // With effects off, an existing shadow is switched off and none is created.
  if (!DeviceQuality::EffectsOn()) {
    if (shadow) shadow->DisableRealTimeShadow();
    return;
  }
  if (shadow) {
    shadow->EnableRealTimeShadow();
  } else if (engine::Resources::FindTemplate(SHADOW_TEMPLATE)) {
    // None yet: made from its template.
    if (engine::GameObject* made = engine::Resources::Instantiate(SHADOW_TEMPLATE))
      shadow = made->GetComponentInChildren<CharacterShadow>(true);
  }
  if (!shadow) return;
  std::vector<engine::GameObject*> targets;
  // References whose object is gone are dropped, so the shadow gets no null targets.
  for (const auto& target : TargetRenderObjList)
    if (engine::GameObject* object = target.Get()) targets.push_back(object);
  shadow->Reset(targets);
}
