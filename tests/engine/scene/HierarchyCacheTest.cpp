// The cached world poses and active states against the rules they cache, on random trees that
// components re-parent, move, deactivate and destroy while a frame runs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RuntimeTest.h"

using namespace engine;

namespace {

// The uncached rules: the world pose composed down the parent chain, and active when the object
// and every ancestor are.
Mat4 WorldMatrix(const Transform& t) {
  const Mat4 local = math::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() ? WorldMatrix(*t.Parent()) * local : local;
}
Quat WorldRotation(const Transform& t) {
  return t.Parent() ? glm::normalize(WorldRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
bool ActiveByRule(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->Parent())
    if (!t->gameObject().ActiveSelf()) return false;
  return true;
}

class World;

// Changes the tree from inside its own hooks.
struct Mutator : Component {
  World* world = nullptr;
  explicit Mutator(World* w) : world(w) {}
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
};

class World {
 public:
  explicit World(uint32_t seed) : rng(seed) {}

  std::mt19937 rng;
  std::vector<Ref<GameObject>> objects;
  // What each object's pose last read as, to check that a changed pose changes the version.
  std::vector<Mat4> seenMatrix;
  std::vector<uint64_t> seenVersion;
  int reparents = 0, toggles = 0, destroys = 0;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  float Unit() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng); }
  Vec3 RandomVector(float scale) { return Vec3(Unit(), Unit(), Unit()) * scale; }
  Quat RandomRotation() { return math::Euler(RandomVector(180.0f)); }

  GameObject* RandomObject() {
    for (int tries = 0; tries < 8; ++tries)
      if (GameObject* o = objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))].Get()) return o;
    return nullptr;
  }

  void Build(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* parent = i > 0 && Pick(4) > 0 ? objects[static_cast<size_t>(Pick(i))].Get() : nullptr;
      GameObject* o = GameObject::Create("node" + std::to_string(i), parent);
      o->transform().SetLocalPosition(RandomVector(10.0f));
      o->transform().SetLocalRotation(RandomRotation());
      o->transform().SetLocalScale(Vec3(1.0f) + RandomVector(0.5f));
      if (Pick(3) == 0) o->AddComponent<Mutator>(this);
      objects.emplace_back(o);
      seenMatrix.emplace_back(0.0f);
      seenVersion.push_back(0);
    }
  }

  // Reads every live object's cached state, newest first, so a child is often read before its
  // parent. A partial check reads a random part of it from a random third of the objects, which
  // leaves trees partly refreshed (rotations read, matrices not, or the other way round).
  void Check(bool partial = false) {
    for (size_t k = 0; k < objects.size(); ++k) {
      const size_t i = objects.size() - 1 - k;  // children (made later) often first
      GameObject* o = objects[i].Get();
      if (!o) continue;
      // 0 all, 1 rotation, 2 matrix, 3 version, 4 inverse rotation, 5 inverse matrix, else none.
      const int part = partial ? Pick(11) : 0;
      if (part > 5) continue;
      const Transform& t = o->transform();
      const Mat4 world = WorldMatrix(t);
      if (part == 0 || part == 3) {
        const uint64_t version = t.Version();
        if (world != seenMatrix[i]) {
          ASSERT_NE(version, seenVersion[i]) << o->Name() << " moved";
        }
        seenMatrix[i] = world;
        seenVersion[i] = version;
      }
      if (part == 0 || part == 2) {
        ASSERT_EQ(t.LocalToWorldMatrix(), world) << o->Name();
        ASSERT_EQ(t.Position(), Vec3(world[3])) << o->Name();
      }
      if (part == 0 || part == 1) {
        ASSERT_EQ(t.Rotation(), WorldRotation(t)) << o->Name();
      }
      if (part == 0 || part == 4) {
        ASSERT_EQ(t.InverseRotation(), glm::inverse(WorldRotation(t))) << o->Name();
      }
      if (part == 0 || part == 5) {
        ASSERT_EQ(t.WorldToLocalMatrix(), glm::inverse(world)) << o->Name();
      }
      ASSERT_EQ(o->ActiveInHierarchy(), ActiveByRule(*o)) << o->Name();
      for (const auto& c : o->Components())
        ASSERT_EQ(c->IsActiveAndEnabled(), c->Enabled() && ActiveByRule(*o)) << o->Name();
    }
  }

  // One random change, then a partial check.
  void Mutate(Component& self) {
    GameObject* o = RandomObject();
    if (!o) return;
    Transform& t = o->transform();
    switch (Pick(12)) {
      case 0: t.SetLocalPosition(RandomVector(10.0f)); break;
      case 1: t.SetLocalRotation(RandomRotation()); break;
      case 2: t.SetLocalScale(Vec3(1.0f) + RandomVector(0.5f)); break;
      case 3: t.SetPosition(RandomVector(20.0f)); break;
      case 4: t.SetRotation(RandomRotation()); break;
      case 5: t.Rotate(RandomVector(30.0f), Pick(2) == 0); break;
      case 6:
      case 7: {
        GameObject* parent = Pick(5) == 0 ? nullptr : RandomObject();
        t.SetParent(parent ? &parent->transform() : nullptr, Pick(2) == 0);
        ++reparents;
        break;
      }
      case 8:
      case 9:
        o->SetActive(!o->ActiveSelf());
        ++toggles;
        break;
      case 10:
        if (Pick(4) == 0) {
          Destroy(o);
          ++destroys;
        }
        break;
      case 11: self.transform().SetLocalPosition(self.transform().LocalPosition() + RandomVector(1.0f)); break;
    }
    Check(true);
  }
};

void Mutator::FixedUpdate() {
  world->Mutate(*this);
}
void Mutator::Update() {
  world->Mutate(*this);
  world->Mutate(*this);
}
void Mutator::LateUpdate() {
  world->Mutate(*this);
}

class HierarchyCache : public RuntimeTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(HierarchyCache, MatchesTheUncachedRulesThroughRandomChanges) {
  World world(GetParam());
  world.Build(60);
  world.Check();
  for (int frame = 0; frame < 120; ++frame) {
    // Changes from outside any hook too, between frames.
    if (frame % 10 == 0) world.Build(6);
    Frames(1);
    if (HasFatalFailure()) return;
    world.Check();
    if (HasFatalFailure()) return;
  }
  // The run did exercise the tree.
  EXPECT_GT(world.reparents, 50);
  EXPECT_GT(world.toggles, 50);
  EXPECT_GT(world.destroys, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HierarchyCache, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
