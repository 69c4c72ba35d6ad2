// The pictures of the eight characters and the six arrow skins the selection and mission screens
// show, photographed once from the game's own models: each character in its idle pose, seen
// from the front and a little to the side, head and shoulders; each arrow skin standing up,
// pointing up the picture.
#include <string>

#include "content/arrows/ArrowContent.h"
#include "content/characters/Kicker.h"
#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIPictureBaker.h"
#include "game/character/PlayerController.h"
#include "game/character/TransDicts.h"
#include "game/progression/DataManager.h"
#include "game/screens/UIPortraits.h"
#include "game/shared/GameDefine.h"

namespace content::interface {

namespace {

namespace layout {
// Pixels a picture: sharp on the widest phones the interface draws at 2.25 times its units.
constexpr int kCellSize = 256;
// The models stand far below the world, apart from each other, where no other camera looks.
constexpr Vec3 kStudio{0.0f, -3000.0f, 0.0f};
constexpr float kSpacing = 10.0f;
// A character: framed round the chest and head, turned a little to show the face and the kit.
constexpr float kCharacterCentre = 1.52f;
constexpr float kCharacterRadius = 0.52f;
constexpr float kCharacterTurn = 200.0f;
constexpr const char* kPose = "Idle";
constexpr float kPoseTime = 0.4f;
// An arrow skin: stood up so it points up the picture, framed round its length.
constexpr float kArrowCentre = 3.5f;
constexpr float kArrowRadius = 2.45f;
}  // namespace layout

// Character `index` in its idle pose under a studio stand whose origin is the picture's centre.
GameObject* PoseCharacter(int index, GameObject* parent) {
  const std::string model = GameDefine::PlayerModelName[static_cast<std::size_t>(index)];
  GameObject* stand = GameObject::Create("Portrait " + model, parent);
  stand->transform().SetLocalPosition(layout::kStudio + Vec3(layout::kSpacing * static_cast<float>(index), 0, 0));
  stand->transform().SetLocalEulerAngles({0.0f, layout::kCharacterTurn, 0.0f});
  GameObject* body = GameObject::Create("body", stand);
  body->transform().SetLocalPosition({0.0f, -layout::kCharacterCentre, 0.0f});
  GameObject* skeleton = GameObject::Create("Skeleton", body);
  engine::Skeleton::Build(skeleton, KickerBones());
  auto* table = skeleton->AddComponent<TransDicts>();
  table->Prepare();
  table->BuildDict();
  if (GameObject* skin = BuildKickerSkin(model, body)) PlayerController::BindSkinParts(*skin, table->TransDict);
  auto* animation = body->AddComponent<engine::Animation>();
  for (const auto& clip : KickerClips()) animation->AddClip(clip);
  animation->SetBoneRoot(&skeleton->transform());
  animation->playAutomatically = false;
  if (animation->Play(layout::kPose)) {
    if (engine::AnimationState* state = animation->GetState(layout::kPose)) state->SetTime(layout::kPoseTime);
    animation->Sample();
  }
  // Held in that pose: no clip runs on and no idle event reaches a kicker that is not there.
  animation->Stop();
  animation->SetEnabled(false);
  return stand;
}

GameObject* PoseArrow(int index, GameObject* parent) {
  GameObject* stand = GameObject::Create("Portrait Arrow" + std::to_string(index), parent);
  stand->transform().SetLocalPosition(layout::kStudio +
                                      Vec3(layout::kSpacing * static_cast<float>(index), layout::kSpacing, 0));
  // Lying flat it points down +z; turned up it points up +y, its face towards the camera.
  stand->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  GameObject* arrow = BuildArrowSkin(index, stand);
  if (arrow) arrow->transform().SetLocalPosition({0.0f, 0.0f, -layout::kArrowCentre});
  return stand;
}

}  // namespace

UIPortraits* BuildPortraits(GameObject* root) {
  GameObject* holder = Node("UIPortraits", root);
  auto* baker = holder->AddComponent<engine::ui::UIPictureBaker>();
  baker->cellSize = layout::kCellSize;
  auto* portraits = holder->AddComponent<UIPortraits>();
  portraits->baker.Reset(baker);
  GameObject* studio = GameObject::Create("PictureStudio", root->GetScene());
  portraits->studio.Reset(studio);
  const engine::Ref<GameObject> stand(studio);
  const auto& characters = DataManager::GetCharacterDataList();
  for (int i = 0; i < static_cast<int>(GameDefine::PlayerModelName.size()); ++i) {
    const std::string name = i < static_cast<int>(characters.size()) ? characters[static_cast<std::size_t>(i)]->Icon
                                                                     : "CharacterIcon_" + std::to_string(i + 1);
    portraits->Add(
        name, [i, stand] { return stand.Get() ? PoseCharacter(i, stand.Get()) : nullptr; }, layout::kCharacterRadius);
  }
  for (int i = 0; i < kArrowSkinCount; ++i)
    portraits->Add(
        UIPortraits::ArrowPicture(i), [i, stand] { return stand.Get() ? PoseArrow(i, stand.Get()) : nullptr; },
        layout::kArrowRadius);
  return portraits;
}

}  // namespace content::interface
