/*
 * Compares four kinds of singleton by how they come into being and how they end.
 * ComponentSingleton finds one in the scene or makes it, SceneSingleton only reports one that was
 * placed and lets the newest win, PersistentSingleton keeps the first across scene changes, and
 * Singleton is a plain object without a scene. Destruction takes effect in the next frame, so the
 * tests run one before they look at what is left.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/Log.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/PersistentSingleton.h"
#include "game/shared/SceneSingleton.h"
#include "game/shared/Singleton.h"

using namespace engine;

class SoundBoard : public ComponentSingleton<SoundBoard> {
 public:
  int inits = 0;

 protected:
  // The counter shows whether an instance was registered: a second component that is merely alive
  // keeps 0.
  void Init() override { ++inits; }
};

class ItemsKeeper : public SceneSingleton<ItemsKeeper> {};
class Survivor : public PersistentSingleton<Survivor> {};

class Formulas : public Singleton<Formulas> {
 public:
  int inits = 0;

 protected:
  // Gives the base class access to the protected Init.
  friend class Singleton<Formulas>;
  void Init() override { ++inits; }
};

class Singletons : public RuntimeTest {};

TEST_F(Singletons, ComponentSingletonIsNeverEmpty) {
  SoundBoard* made = SoundBoard::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().Name(), "ComponentSingleton<SoundBoard>");
  EXPECT_EQ(made->inits, 1);
  EXPECT_EQ(SoundBoard::Instance(), made);
}

// Destroying the unregistered second component still empties the slot, so HasInstance() can be
// false while a live one exists. Instance() searches the scene again and returns the first.
TEST_F(Singletons, ComponentSingletonFindsOneInTheSceneAndClearsOnAnyDestroy) {
  auto* placed = GameObject::Create("Sound")->AddComponent<SoundBoard>();
  EXPECT_EQ(SoundBoard::Instance(), placed);
  EXPECT_EQ(placed->inits, 1);
  auto* second = GameObject::Create("Sound2")->AddComponent<SoundBoard>();
  EXPECT_EQ(second->inits, 0);  // alive, not registered
  Destroy(&second->gameObject());
  Frames(1);
  EXPECT_FALSE(SoundBoard::HasInstance());    // any destruction clears the slot
  EXPECT_EQ(SoundBoard::Instance(), placed);  // and the next access finds the survivor
}

TEST_F(Singletons, SecondSceneSingletonReplacesTheFirstWithAWarning) {
  LogCapture capture;
  auto* first = GameObject::Create("a")->AddComponent<ItemsKeeper>();
  // A Ref turns empty when its object is destroyed, so it can still be tested after the frame,
  // when the raw pointer must not be used.
  Ref<ItemsKeeper> firstRef(first);
  auto* second = GameObject::Create("b")->AddComponent<ItemsKeeper>();
  EXPECT_EQ(capture.Count("Two InstanceItemsKeeper"), 1);
  EXPECT_EQ(ItemsKeeper::Instance(), second);
  Frames(1);
  EXPECT_FALSE(firstRef);
  EXPECT_TRUE(ItemsKeeper::Exists);
  Destroy(second);
  Frames(1);
  EXPECT_FALSE(ItemsKeeper::Exists);
  EXPECT_EQ(ItemsKeeper::Instance(), nullptr);
}

TEST_F(Singletons, SceneSingletonNeverCreates) {
  EXPECT_EQ(ItemsKeeper::Instance(), nullptr);
}

TEST_F(Singletons, PersistentSingletonSurvivesSceneChangesAndRejectsLaterOnes) {
  SceneManager::Register("Next", 200, [](Scene&) {});
  auto* first = GameObject::Create("p1")->AddComponent<Survivor>();
  EXPECT_TRUE(first->IsInit());
  auto* laterObject = GameObject::Create("p2");
  laterObject->AddComponent<Survivor>();
  // Watches the whole game object, because rejecting a later singleton destroys the object and not
  // just the component.
  Ref<GameObject> later(laterObject);
  Frames(1);
  EXPECT_FALSE(later);
  runtime->Scenes().LoadScene(200);
  EXPECT_EQ(Survivor::Instance(), first);
  EXPECT_TRUE(Survivor::Exists);
}

// This instance belongs to the process and not to a runtime, so no fixture is needed and nothing
// clears it between tests.
TEST(PlainSingleton, MadeOnFirstAccessAndInitialisedOnce) {
  Formulas& a = Formulas::Instance();
  Formulas& b = Formulas::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.inits, 1);
}
