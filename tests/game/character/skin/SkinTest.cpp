/*
 * Covers how the kicker's skins are loaded, bound to the skeleton, exchanged and handed to the
 * shadow. The controller is asked for a character by index or name, and the tests then look at the
 * skin object, its bone lists and the log. A replaced skin is hidden at once but destroyed with
 * the next frame, so tests that look at what remains run one first. Later tests deform the mesh
 * through the bones and check which shadow calls follow from the quality level and from whether a
 * shadow exists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CharacterFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Resources.h"
#include "game/character/BoneSave.h"
#include "game/character/TransDicts.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/shared/GameDefine.h"

namespace {

// Counts the object itself and its whole subtree, so a leaf gives 1; comparing two counts reveals
// objects added or left behind.
int CountObjects(engine::Transform& t) {
  int n = 1;
  for (engine::Transform* c : t.Children()) n += CountObjects(*c);
  return n;
}

}  // namespace

TEST_F(CharacterTest, FirstFrameShowsTheProfilesCharacter) {
  // SetUp deletes the saved preferences, so this is the character shown when the profile holds no
  // choice.
  EXPECT_EQ(controller->CurSkinName, "footBallplayer_01");
  ASSERT_TRUE(controller->CurSkinObj);
  EXPECT_EQ(controller->CurSkinObj->transform().Parent(), &root->transform());
  EXPECT_TRUE(controller->CheckSkinName("footBallplayer_01"));
  EXPECT_FALSE(controller->CheckSkinName("footballplayer_nv02"));
  EXPECT_EQ(animation->cullingType, engine::AnimationCullingType::AlwaysAnimate);
}

TEST_F(CharacterTest, TheProfilesCurrentCharacterIsRead) {
  PlayerPrefsManager::SetCurCharacter(3);
  // The choice is read again inside this call, so no frame is needed before the check.
  controller->InitPlayer();
  EXPECT_EQ(controller->CurSkinName, "footBallplayer_renzhe");
}

TEST(TransDictsTest, CollectsEveryBoneAndIndexesThemByName) {
  engine::Runtime runtime;
  engine::GameObject* skeleton = engine::GameObject::Create("Skeleton");
  engine::Skeleton::Build(skeleton, content::KickerBones());
  auto* table = skeleton->AddComponent<TransDicts>();
  // Prepare fills boneList and BuildDict then indexes that list, so the order of the two calls
  // matters.
  table->Prepare();
  EXPECT_EQ(table->boneList.size(), content::KickerBones().size());
  table->BuildDict();
  // Equal sizes also prove that the bone names are unique, since two bones with one name would
  // share an entry.
  EXPECT_EQ(table->TransDict.size(), content::KickerBones().size());
  EXPECT_EQ(table->TransDict.at("RightToes")->gameObject().Name(), "RightToes");
}

// Runs the loading check once for each character index, each time in a fresh scene.
class EverySkin : public CharacterTest, public ::testing::WithParamInterface<int> {};

TEST_P(EverySkin, LoadsWithAllItsBonesBound) {
  const int index = GetParam();
  const std::string name = GameDefine::PlayerModelName[static_cast<size_t>(index)];
  // Starts before the load so that a missing-bone message written during it is caught.
  engine::LogCapture capture;
  controller->ReShowCharacter(index);
  EXPECT_EQ(capture.Count("Find bone erro="), 0);
  ASSERT_TRUE(controller->CurSkinObj);
  EXPECT_EQ(controller->CurSkinObj->Name(), name);
  EXPECT_EQ(controller->CurSkinName, name);
  // The body and every extra part with its own list: bones bound in list order.
  auto parts = controller->CurSkinObj->GetComponentsInChildren<BoneSave>();
  EXPECT_GE(parts.size(), 2u) << "a body and at least one extra part";
  for (BoneSave* save : parts) {
    auto* mesh = save->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    // Checked with ASSERT because the loop below indexes both lists with one counter.
    ASSERT_EQ(mesh->Bones().size(), save->list.size());
    // Order matters and not just presence: the mesh refers to bones by their place in the array,
    // so two swapped entries would bend the wrong vertices.
    for (size_t i = 0; i < save->list.size(); ++i) EXPECT_EQ(mesh->Bones()[i]->gameObject().Name(), save->list[i]);
    EXPECT_TRUE(mesh->updateWhenOffscreen);
    // Skinning pairs each bone with the bind pose at the same index, so the counts must agree.
    EXPECT_EQ(mesh->GetMesh()->bindPoses.size(), save->list.size());
    std::string error;
    EXPECT_TRUE(mesh->GetMesh()->Validate(&error)) << error;
  }
}

// Range leaves out its end, so this gives the indices 0 to 7.
INSTANTIATE_TEST_SUITE_P(Characters, EverySkin, ::testing::Range(0, 8));

TEST_F(CharacterTest, ChangingToTheShownSkinCreatesNothing) {
  const int before = CountObjects(root->transform());
  engine::GameObject* skin = controller->CurSkinObj.Get();
  controller->ReShowCharacter(std::string("footBallplayer_01"));
  controller->ReShowCharacter(0);
  // A frame lets any pending destruction finish, so the count shows the settled state.
  Frames(1);
  EXPECT_EQ(CountObjects(root->transform()), before);
  EXPECT_EQ(controller->CurSkinObj.Get(), skin);
}

TEST_F(CharacterTest, ChangingSkinReplacesTheOldOne) {
  // A Ref turns false once its object is destroyed, which lets the test ask about the old skin
  // afterwards; a raw pointer would dangle.
  engine::Ref<engine::GameObject> old = controller->CurSkinObj;
  controller->ReShowCharacter(1);
  EXPECT_FALSE(old->ActiveSelf());
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(controller->CurSkinName, "footballplayer_nv02");
  // The list of render targets has to follow the change too, or it would still name the destroyed
  // skin.
  ASSERT_FALSE(controller->TargetRenderObjList.empty());
  EXPECT_EQ(controller->TargetRenderObjList[0].Get(), controller->CurSkinObj.Get());
}

TEST_F(CharacterTest, ASkinNamingAMissingBoneLoadsWithOneLogLine) {
  // The controller looks skins up under this path plus the name, so a template registered here can
  // be requested like a built-in character.
  engine::Resources::RegisterTemplate("Prefabs/Players/test_tail", [](engine::GameObject* parent) {
    engine::GameObject* skin = content::BuildKickerSkin("footBallplayer_01", parent);
    skin->SetName("test_tail");
    auto* save = skin->GetComponent<BoneSave>();
    // Changed inside the template, before the controller binds the list to the skeleton.
    save->list[1] = "Tail";  // a bone this skeleton does not have
    return skin;
  });
  engine::LogCapture capture;
  controller->ReShowCharacter(std::string("test_tail"));
  EXPECT_EQ(capture.Count("Find bone erro=Tail"), 1);
  // Together with the count above, this shows that the one message is about Tail and the other
  // bones were found.
  EXPECT_EQ(capture.Count("Find bone erro="), 1);
  EXPECT_EQ(controller->CurSkinName, "test_tail");
  auto* save = controller->CurSkinObj->GetComponent<BoneSave>();
  auto* mesh = controller->CurSkinObj->GetComponent<engine::SkinnedMeshRenderer>();
  // The other bones keep their places in the array; the missing one is held at its rest pose.
  ASSERT_EQ(mesh->Bones().size(), save->list.size());
  EXPECT_EQ(mesh->Bones()[2]->gameObject().Name(), save->list[2]);
  // Place 1 is filled by a transform that is not one of the skeleton's named bones, so the array
  // has no gap.
  EXPECT_FALSE(controller->BonesTrsDict.contains(mesh->Bones()[1]->gameObject().Name()));
}

TEST_F(CharacterTest, BadSkinRequestsKeepTheShownSkin) {
  engine::LogCapture capture;
  controller->ReShowCharacter(std::string("nobody"));
  // The valid indices end at 7, so 8 is the first one past the end and -1 the first one before the
  // start.
  controller->ReShowCharacter(8);
  controller->ReShowCharacter(-1);
  EXPECT_EQ(controller->CurSkinName, "footBallplayer_01");
  EXPECT_TRUE(capture.Contains("Prefabs/Players/nobody"));
  EXPECT_TRUE(capture.Contains("index 8"));
  EXPECT_TRUE(capture.Contains("index -1"));
}

TEST_F(CharacterTest, TheSkinFollowsTheSkeleton) {
  auto* mesh = controller->CurSkinObj->GetComponent<engine::SkinnedMeshRenderer>();
  // The clip has to stop first, or it would write its own pose over the rest pose set below.
  animation->Stop();
  for (const engine::BoneDef& b : content::KickerBones()) {
    engine::Transform* bone = root->transform().FindDeep(b.name);
    bone->SetLocalPosition(b.localPosition);
    bone->SetLocalRotation(engine::math::Euler(b.localEulerDegrees));
  }
  // In the rest pose the skinned mesh is the modelled mesh.
  std::vector<engine::Vec3> rest;
  mesh->ComputeSkinnedPositions(rest);
  const auto& modelled = mesh->GetMesh()->positions;
  ASSERT_EQ(rest.size(), modelled.size());
  // Every 17th vertex is enough to spot a wrong bone or bind pose and keeps the number of checks
  // small.
  for (size_t i = 0; i < rest.size(); i += 17) EXPECT_LT(glm::length(rest[i] - modelled[i]), 1e-4f) << i;
  // Lifting the whole skeleton lifts every vertex; bending a knee moves only the leg below it.
  engine::Transform* hips = root->transform().FindDeep("Hips");
  // Hips is the root of the bones that move the mesh, so raising it by 1 must raise each sampled
  // vertex by the same amount.
  hips->SetLocalPosition(hips->LocalPosition() + engine::Vec3(0, 1, 0));
  std::vector<engine::Vec3> lifted;
  mesh->ComputeSkinnedPositions(lifted);
  for (size_t i = 0; i < rest.size(); i += 17) EXPECT_NEAR(lifted[i].y - rest[i].y, 1.0f, 1e-4f) << i;
  root->transform().FindDeep("LeftLowerLeg")->SetLocalEulerAngles(engine::Vec3(90, 0, 0));
  std::vector<engine::Vec3> bent;
  mesh->ComputeSkinnedPositions(bent);
  int moved = 0, head = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Compared with the lifted pose, not the rest pose, so that the lift cancels out and what
    // remains comes from the knee.
    if (glm::length(bent[i] - lifted[i]) > 1e-3f) {
      ++moved;
      EXPECT_LT(rest[i].y, 0.6f) << "only the lower leg and foot move";
      EXPECT_LT(rest[i].x, 0.0f) << "only the left leg";
    }
    if (rest[i].y > 1.5f) ++head;
  }
  // Both counts guard against an empty result: the bend must move something, and the mesh must
  // have vertices at head height that could have moved by mistake.
  EXPECT_GT(moved, 20);
  EXPECT_GT(head, 20);
}

TEST_F(CharacterTest, ShadowHandOff) {
  auto* shadow = fakes::Make<fakes::FakeCharacterShadow>("PlayerShadow");
  controller->ResetPlayerShadow();
  // An existing shadow is switched on before it is reset to the new skin.
  EXPECT_EQ(shadow->calls, (std::vector<std::string>{"EnableRealTimeShadow", "Reset"}));
  ASSERT_EQ(shadow->targets.size(), 1u);
  EXPECT_EQ(shadow->targets[0], controller->CurSkinObj.Get());

  auto* quality = fakes::Make<fakes::FakeDeviceQuality>("QualityManager");
  // Low quality turns the effects off, and the shadow must then be disabled without being given a
  // target again.
  quality->level = Quality::Low;
  shadow->calls.clear();
  controller->ResetPlayerShadow();
  EXPECT_EQ(shadow->calls, std::vector<std::string>{"DisableRealTimeShadow"});

  // Effects on and no shadow yet: the shadow template is made and its shadow takes the skin.
  engine::Destroy(quality);
  engine::Destroy(shadow);
  // Destruction completes with the frame; until then the old shadow could still be found and no
  // new one would be made.
  Frames(1);
  // The registry outlives the test: the template counts into shared storage, not into this frame.
  auto made = std::make_shared<int>(0);
  engine::Resources::RegisterTemplate(PlayerController::SHADOW_TEMPLATE, [made](engine::GameObject* parent) {
    ++*made;
    engine::GameObject* object = engine::GameObject::Create("PlayerRealTimeShadow", parent);
    object->AddComponent<fakes::FakeCharacterShadow>();
    return object;
  });
  controller->ResetPlayerShadow();
  EXPECT_EQ(*made, 1);
  // The service is looked up by its base type, and the cast gives access to the fake's record of
  // calls.
  auto* fresh = dynamic_cast<fakes::FakeCharacterShadow*>(engine::Service<CharacterShadow>());
  ASSERT_NE(fresh, nullptr);
  // A newly made shadow is reset without being enabled, which is why the second call below brings
  // the enable count to exactly 1.
  EXPECT_EQ(fresh->calls, std::vector<std::string>{"Reset"});
  EXPECT_EQ(fresh->targets, std::vector<engine::GameObject*>{controller->CurSkinObj.Get()});
  controller->ResetPlayerShadow();
  EXPECT_EQ(*made, 1) << "made once, then enabled";
  EXPECT_EQ(fresh->Count("EnableRealTimeShadow"), 1);
}
