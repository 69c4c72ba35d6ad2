/*
 * Checks the arithmetic between local and world poses, reparenting, change versions, rotation
 * helpers and lookups by name or path. The fixture builds a parent that is moved, turned and
 * scaled all at once, with a child at its local origin, so a step left out or applied in the wrong
 * order shows up in the expected coordinates.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TransformMaths : public RuntimeTest {
 protected:
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  void SetUp() override {
    RuntimeTest::SetUp();
    parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    // A quarter turn about y takes local +z to world +x. A child at local (0, 0, 1) is therefore
    // at x = 10 + 2 * 1 = 12.
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child = GameObject::Create("child", parent);
  }
};

TEST_F(TransformMaths, LocalAndWorldPoses) {
  child->transform().SetLocalPosition({0, 0, 1});
  // The parent's forward is +x; two units of scale.
  ExpectNear(child->transform().Position(), {12, 0, 0});
  child->transform().SetPosition({10, 4, 0});
  // The world offset from the parent is (0, 4, 0); the turn about y leaves it alone and the scale
  // of 2 halves it.
  ExpectNear(child->transform().LocalPosition(), {0, 2, 0});
  ExpectNear(child->transform().Forward(), {1, 0, 0});
  ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
  ExpectNear(child->transform().LossyScale(), {2, 2, 2});
}

TEST_F(TransformMaths, SetParentKeepsOrReplacesTheWorldPose) {
  auto* other = GameObject::Create("other");
  other->transform().SetPosition({0, 5, 0});
  // With true the world pose is kept, so the local pose must absorb the parent's turn and offset.
  other->transform().SetParent(&parent->transform(), true);
  ExpectNear(other->transform().Position(), {0, 5, 0});
  ExpectNear(other->transform().Forward(), {0, 0, 1});

  auto* loose = GameObject::Create("loose");
  loose->transform().SetLocalPosition({0, 0, 1});
  // With false the local pose is kept, so the object jumps to where the parent puts it: x = 10 + 2
  // * 1.
  loose->transform().SetParent(&parent->transform(), false);
  ExpectNear(loose->transform().LocalPosition(), {0, 0, 1});
  ExpectNear(loose->transform().Position(), {12, 0, 0});

  loose->transform().SetParent(nullptr, true);
  ExpectNear(loose->transform().Position(), {12, 0, 0});
  // Detaching while keeping the world pose leaves the former parent's scale in the object's own
  // local scale.
  ExpectNear(loose->transform().LocalScale(), {2, 2, 2});
}

TEST_F(TransformMaths, MovingAParentChangesTheChildsVersion) {
  // The child itself is never touched here, so its version can only rise through the parent's
  // move.
  const auto before = child->transform().Version();
  parent->transform().SetPosition({0, 0, 100000});
  EXPECT_GT(child->transform().Version(), before);
  // Near 100000 neighbouring floats are about 0.008 apart, so the default tolerance would be finer
  // than the type can hold.
  ExpectNear(child->transform().Position(), {0, 0, 100000}, 1e-2f);
}

TEST_F(TransformMaths, LookAtAndRotate) {
  auto* looker = GameObject::Create("looker");
  looker->transform().LookAt({0, 0, -5});
  ExpectNear(looker->transform().Forward(), {0, 0, -1});
  looker->transform().SetRotation(math::Identity());
  looker->transform().Rotate({0, 90, 0});
  ExpectNear(looker->transform().Forward(), {1, 0, 0});
  // The looker stands on the pivot, so only its direction changes: another quarter turn takes +x
  // to -z.
  looker->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(looker->transform().Forward(), {0, 0, -1});
}

TEST_F(TransformMaths, CannotBecomeItsOwnAncestor) {
  // Accepting this would close a loop between the two, and a walk up the parents would never end.
  // The call is refused and both links stay as they were.
  parent->transform().SetParent(&child->transform());
  EXPECT_EQ(parent->transform().Parent(), nullptr);
  EXPECT_EQ(child->transform().Parent(), &parent->transform());
}

TEST_F(TransformMaths, FindByNameAndPath) {
  auto* arm = GameObject::Create("Arm_L", child);
  GameObject::Create("Hand", arm);
  EXPECT_EQ(parent->transform().Find("child/Arm_L/Hand")->gameObject().Name(), "Hand");
  EXPECT_EQ(parent->transform().Find("child/Nope"), nullptr);
  EXPECT_EQ(parent->transform().FindDeep("Hand")->gameObject().Name(), "Hand");
  EXPECT_EQ(GameObject::Find("parent/child/Arm_L"), arm);
  EXPECT_EQ(GameObject::Find("Hand")->Name(), "Hand");
  // This also makes Hand inactive in the hierarchy, although its own flag is untouched.
  arm->SetActive(false);
  EXPECT_EQ(GameObject::Find("Hand"), nullptr);                      // inactive objects are not found by name
  EXPECT_NE(parent->transform().Find("child/Arm_L/Hand"), nullptr);  // but are by transform path
}
