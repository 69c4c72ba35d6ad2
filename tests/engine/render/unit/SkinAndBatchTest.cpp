/*
 * Checks two ways of producing geometry to draw: vertices moved by weighted bones, and separate
 * parts merged into one mesh that is drawn in runs of indices. The skin tests pose a two-bone rig
 * built by their fixture and compare positions worked out on the CPU. The batch tests combine the
 * children of a street and then hide or destroy some. Drawing is judged by the items CollectDraws
 * returns, so no pixels are rendered.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "tests/support/RuntimeTest.h"

namespace {

using namespace engine;

// A rig with a root bone and a child bone one unit above it, plus a body beside the bones and not
// under them. Tests move the bones and read the result from the skin.
class SkinTest : public RuntimeTest {
 protected:
  // Two vertices: one on the root bone at (0,0,0), one fully on the child bone at (0,2,0).
  void SetUp() override {
    RuntimeTest::SetUp();
    GameObject* rig = GameObject::Create("Rig");
    root = &GameObject::Create("Root", rig)->transform();
    child = &GameObject::Create("Child", &root->gameObject())->transform();
    child->SetLocalPosition(Vec3(0, 1, 0));
    mesh = std::make_shared<Mesh>("Skin");
    // The third vertex sits between the other two and is shared half and half by both bones, which
    // tests blending.
    mesh->positions = {Vec3(0, 0, 0), Vec3(0, 2, 0), Vec3(0, 1.5f, 0)};
    mesh->indices = {0, 1, 2};
    // Slot n of the indices goes with slot n of the weights. Unused slots name bone 0 with weight
    // 0 and so add nothing.
    mesh->boneIndices = {glm::ivec4(0), glm::ivec4(1, 0, 0, 0), glm::ivec4(0, 1, 0, 0)};
    mesh->boneWeights = {Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 0), Vec4(0.5f, 0.5f, 0, 0)};
    // Each bind pose is the inverse of its bone's resting transform. For the child it takes the
    // vertex at (0, 2, 0) to (0, 1, 0), its place as seen from the bone.
    mesh->bindPoses = {Mat4(1.0f), glm::inverse(math::TRS(Vec3(0, 1, 0), math::Identity(), Vec3(1)))};
    // The positions were assigned directly, so the bounds have to be brought up to date by hand.
    mesh->RecalculateBounds();
    skin = GameObject::Create("Body", rig)->AddComponent<SkinnedMeshRenderer>();
    skin->SetMesh(mesh);
    // The order is binding: bone 0 in the mesh is the first entry here and bone 1 the second.
    skin->SetBones({root, child});
  }
  // Plain pointers to objects the runtime owns. A test that destroys the child must not use its
  // pointer afterwards.
  Transform* root = nullptr;
  Transform* child = nullptr;
  std::shared_ptr<Mesh> mesh;
  SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinTest, BindPoseLeavesTheMeshWhereItWas) {
  std::vector<Vec3> out;
  skin->ComputeSkinnedPositions(out);
  ASSERT_EQ(out.size(), 3u);
  // At rest, each bone's transform cancels its bind pose, so every vertex stays where it was
  // modelled.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(glm::distance(out[i], mesh->positions[i]), 0.0f, 1e-5f);
}

TEST_F(SkinTest, BonesMoveTheirVerticesByWeight) {
  child->SetLocalEulerAngles(Vec3(0, 0, 90));  // +x turns towards +y: the tip swings to -x
  std::vector<Vec3> out;
  skin->ComputeSkinnedPositions(out);
  EXPECT_NEAR(glm::distance(out[0], Vec3(0, 0, 0)), 0.0f, 1e-5f);
  // Seen from the child the tip is at (0, 1, 0); a quarter turn makes that (-1, 0, 0), and the
  // bone's own position adds (0, 1, 0).
  EXPECT_NEAR(glm::distance(out[1], Vec3(-1, 1, 0)), 0.0f, 1e-5f);
  // Half on each bone: the mid-point of (0,1.5,0) and (-0.5,1,0).
  EXPECT_NEAR(glm::distance(out[2], Vec3(-0.25f, 1.25f, 0)), 0.0f, 1e-5f);
  // The root moves and takes the child along while the body stays put, so the positions must come
  // from the bones and not from the renderer's own transform.
  root->gameObject().transform().SetPosition(Vec3(5, 0, 0));
  skin->ComputeSkinnedPositions(out);
  EXPECT_NEAR(out[0].x, 5.0f, 1e-5f);
  // The bounds have to follow the posed vertices, not the resting mesh.
  EXPECT_TRUE(skin->WorldBounds().Contains(out[1]));
}

TEST_F(SkinTest, DestroyedBoneHoldsItsLastPose) {
  child->SetLocalEulerAngles(Vec3(0, 0, 90));
  std::vector<Vec3> before, after;
  // The pose is recorded while the bone still exists, to have something to compare with after it
  // is gone.
  skin->ComputeSkinnedPositions(before);
  DestroyImmediate(&child->gameObject());
  skin->ComputeSkinnedPositions(after);
  EXPECT_EQ(before[1], after[1]);
  std::vector<DrawItem> draws;
  skin->SetSharedMaterial(Material::Create("Lit/VertexColor"));
  skin->CollectDraws(draws);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_NE(draws[0].bones, nullptr);
  // The destroyed bone keeps its slot, so the mesh's bone number 1 still points at a valid entry.
  EXPECT_EQ(draws[0].bones->size(), 2u);
}

TEST_F(SkinTest, BoneIndexPastTheBoundBonesIsReportedOnce) {
  // Binds one bone while the mesh still names bone 1, so the mismatch comes to light when drawing.
  skin->SetBones({root});
  skin->SetSharedMaterial(Material::Create("Lit/VertexColor"));
  LogCapture log;
  std::vector<DrawItem> draws;
  skin->CollectDraws(draws);
  // A renderer collects draws again and again; the second call must not repeat the message.
  skin->CollectDraws(draws);
  EXPECT_EQ(log.Count("uses bone 1 but 1 bones are bound"), 1);
}

TEST_F(SkinTest, TooManyBonesIsReported) {
  LogCapture log;
  // The same bone fills every slot, since only the number of entries matters. The capture comes
  // first because the report is made while the bones are being set.
  skin->SetBones(std::vector<Transform*>(Shader::kMaxBones + 1, root));
  EXPECT_TRUE(log.Contains("bones"));
}

class BatchTest : public RuntimeTest {};

TEST_F(BatchTest, CombinesByMaterialAndLayerAndSkipsHiddenParts) {
  GameObject* street = GameObject::Create("Street");
  // An offset street makes its own space differ from world space, so a mix-up of the two would
  // show in the bounds below.
  street->transform().SetPosition(Vec3(0, 0, 100));
  // Two materials of the same shader are still separate objects, and parts are grouped by material
  // object.
  auto red = Material::Create("Lit/VertexColor"), blue = Material::Create("Lit/VertexColor");
  auto box = MeshBuilder::Box(Vec3(1));
  std::vector<MeshRenderer*> houses;
  for (int i = 0; i < 6; ++i) {
    GameObject* h = GameObject::Create("House", street);
    h->transform().SetLocalPosition(Vec3(static_cast<float>(i) * 3, 0, 0));
    auto* r = h->AddComponent<MeshRenderer>();
    r->SetMesh(box);
    // Houses 0 to 3 are red, 4 and 5 blue.
    r->SetSharedMaterial(i < 4 ? red : blue);
    houses.push_back(r);
  }
  // The new layer splits the blue pair, so house 4 is left alone in its group as well, and a group
  // of one is not merged.
  houses[5]->gameObject().SetLayer(14);                           // alone in its group: left as it is
  EXPECT_EQ(StaticBatching::Combine(street), 1 + 0 + 0 + 1 - 1);  // red group only
  EXPECT_TRUE(houses[0]->IsStaticBatched());
  EXPECT_FALSE(houses[4]->IsStaticBatched());
  auto* batch = street->GetComponentInChildren<StaticBatchRenderer>();
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->PartCount(), 4);
  // The four parts lie one after another in the merged indices, which is what lets a single draw
  // cover neighbours.
  EXPECT_EQ(batch->GetMesh()->TriangleCount(), 4 * box->TriangleCount());
  // The merged mesh is in the street's space; the street may still move.
  Frames(1);
  EXPECT_NEAR(batch->WorldBounds().center.z, 100.0f, 1e-4f);

  std::vector<DrawItem> draws;
  batch->CollectDraws(draws);
  EXPECT_EQ(draws.size(), 1u);
  // Hiding house 1 leaves house 0 as one run and houses 2 and 3 as another. The first run is one
  // box long and the second starts after two boxes.
  houses[1]->gameObject().SetActive(false);
  // Emptied so that only the items of the next call are counted.
  draws.clear();
  batch->CollectDraws(draws);
  ASSERT_EQ(draws.size(), 2u) << "the hidden house splits the run";
  EXPECT_EQ(draws[0].indexCount, static_cast<int>(box->indices.size()));
  EXPECT_EQ(draws[1].indexStart, 2 * static_cast<int>(box->indices.size()));
  // Besides an inactive object, a disabled renderer and a destroyed part must drop out as well.
  // That leaves house 0 and a single run.
  houses[3]->SetEnabled(false);
  DestroyImmediate(&houses[2]->gameObject());
  draws.clear();
  batch->CollectDraws(draws);
  EXPECT_EQ(draws.size(), 1u);
  // The red houses are taken and the two blue ones still have no partner, so nothing new is made.
  EXPECT_EQ(StaticBatching::Combine(street), 0) << "already batched";
}

TEST_F(BatchTest, APartsOwnMeshGoesOnceBatchedAndASharedOneStays) {
  GameObject* street = GameObject::Create("Street");
  auto material = Material::Create("Lit/VertexColor");
  auto shared = MeshBuilder::Box(Vec3(1));
  auto* own = GameObject::Create("Own", street)->AddComponent<MeshRenderer>();
  // The renderer is the only holder of this box, whereas the other mesh is also held by the local
  // variable. That difference decides which one is let go.
  own->SetMesh(MeshBuilder::Box(Vec3(2)));
  own->SetSharedMaterial(material);
  own->transform().SetLocalPosition(Vec3(5, 0, 0));
  auto* common = GameObject::Create("Common", street)->AddComponent<MeshRenderer>();
  common->SetMesh(shared);
  common->SetSharedMaterial(material);
  // Taken before combining, because afterwards the part has no mesh left to measure and must still
  // give the same bounds.
  const Bounds before = own->WorldBounds();
  ASSERT_EQ(StaticBatching::Combine(street), 1);
  EXPECT_EQ(own->GetMesh(), nullptr) << "drawn by the batch, held by no one else";
  EXPECT_EQ(own->WorldBounds().center, before.center);
  EXPECT_EQ(own->WorldBounds().extents, before.extents);
  EXPECT_EQ(common->GetMesh(), shared) << "still held elsewhere";
  auto* batch = street->GetComponentInChildren<StaticBatchRenderer>();
  ASSERT_NE(batch, nullptr);
  // Two boxes of 12 triangles each: the part's geometry lives on in the batch although its own
  // mesh is gone.
  EXPECT_EQ(batch->GetMesh()->TriangleCount(), 24);
  EXPECT_FALSE(batch->GetMesh()->readable) << "a batch is only drawn";
}

}  // namespace
