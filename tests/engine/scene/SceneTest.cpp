/*
 * Covers scene loading, immediate and spread over frames, along with tags, layers, text files and
 * shared assets. The fixture registers two scenes whose builders each create one object with a
 * telling name, so a lookup by name shows which scene is in place. The two resource tests at the
 * end work without the fixture.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/scene/Resources.h"

#include <filesystem>
#include <fstream>

using namespace engine;

// Scenes belong to the runtime: each test's runtime registers its own.
class Scenes : public RuntimeTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the registrations below go into the runtime it
    // provides.
    RuntimeTest::SetUp();
    SceneManager::Register("Start", 100, [](Scene& scene) { GameObject::Create("StartThing", scene); });
    SceneManager::Register("Game", 101, [](Scene& scene) { GameObject::Create("GameThing", scene); });
  }
};

TEST_F(Scenes, BackgroundLoadReplacesTheSceneWhenDone) {
  ASSERT_TRUE(runtime->Scenes().LoadScene("Start"));
  EXPECT_NE(GameObject::Find("StartThing"), nullptr);
  auto* keeper = GameObject::Create("Keeper");
  // Without this the keeper would go with the scene it was created in when the new one replaces
  // it.
  keeper->DontDestroyOnLoad();

  auto op = runtime->Scenes().LoadSceneAsync(101, 4);
  // Below any real progress, so the first comparison passes even at 0.
  float last = -1;
  while (!op->IsDone()) {
    Frames(1);
    EXPECT_GE(op->Progress(), last);
    last = op->Progress();
    // Until the switch, progress stays at or below 0.9 and the old scene remains in place; 1.0
    // appears only together with the new scene.
    if (!op->IsDone()) {
      EXPECT_LE(op->Progress(), 0.9f);
      EXPECT_NE(GameObject::Find("StartThing"), nullptr);
    }
  }
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(GameObject::Find("StartThing"), nullptr);
  EXPECT_NE(GameObject::Find("GameThing"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(runtime->Scenes().ActiveScene().Name(), "Game");
}

TEST_F(Scenes, ActivationCanBeHeldBack) {
  auto op = runtime->Scenes().LoadSceneAsync(101, 2);
  op->allowSceneActivation = false;
  // However many frames pass, the operation waits at 0.9 while activation is held; once it is
  // allowed, a single frame finishes it.
  Frames(10);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->IsDone());
}

TEST_F(Scenes, UnknownSceneIsReportedNotLoaded) {
  EXPECT_FALSE(runtime->Scenes().LoadScene("Nope"));
  // An unknown scene still yields an operation, already done, so a caller looping on IsDone does
  // not wait for ever.
  EXPECT_TRUE(runtime->Scenes().LoadSceneAsync(999)->IsDone());
}

TEST_F(Scenes, TagsAndLayers) {
  auto* car = GameObject::Create("car");
  car->SetTag("Cars");
  car->SetLayer(40);
  // The layer is clamped to 31, not wrapped: 40 modulo 32 would give 8.
  EXPECT_EQ(car->Layer(), 31);
  EXPECT_EQ(GameObject::FindWithTag("Cars"), car);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Cars").size(), 1u);
  struct LayerWatch : Component {
    int changes = 0;
    void OnLayerChanged() override { ++changes; }
  };
  auto* watch = car->AddComponent<LayerWatch>();
  car->SetLayer(12);
  // Setting the layer it already has is no change, so OnLayerChanged runs once for the two calls.
  car->SetLayer(12);
  EXPECT_EQ(watch->changes, 1);
}

TEST(ResourcesText, ReadsTextAssetsByPath) {
  const auto dir = std::filesystem::temp_directory_path() / "longshot-resources-test";
  std::filesystem::create_directories(dir / "Data");
  { std::ofstream(dir / "Data" / "Thing.txt") << "a,b\n1,2\n"; }
  // The root is shared by whatever loads text later, so it is saved here and put back at the end.
  const auto previous = Resources::AssetRoot();
  Resources::SetAssetRoot(dir);
  // The path is given without its extension; the file on disk is Thing.txt.
  EXPECT_EQ(Resources::LoadText("Data/Thing").value_or(""), "a,b\n1,2\n");
  EXPECT_FALSE(Resources::LoadText("Data/Missing").has_value());
  Resources::SetAssetRoot(previous);
}

TEST(ResourcesAssets, SharedAssetsAreMadeOnceAndTyped) {
  int made = 0;
  Resources::RegisterAsset<std::string>("Tests/Name", [&made] {
    ++made;
    return std::make_shared<std::string>("outline");
  });
  EXPECT_EQ(*Resources::Load<std::string>("Tests/Name"), "outline");
  EXPECT_EQ(Resources::Load<std::string>("Tests/Name"), Resources::Load<std::string>("Tests/Name"));
  EXPECT_EQ(made, 1);
  // The asset exists but as a string, so asking for another type gives null and not a
  // reinterpreted pointer.
  EXPECT_EQ(Resources::Load<int>("Tests/Name"), nullptr);
  EXPECT_EQ(Resources::Load<std::string>("Tests/None"), nullptr);
}
