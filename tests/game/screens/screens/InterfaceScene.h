#pragma once
// The game scene's controller and interface on a profile file of the test's own, with a scripted
// host whose rewarded video is ready when a test says so, and recording sound and effects. Tests
// set the profile up, then Build(); Rebuild() ends the world (its profile saved and closed) and
// starts a new one on the same file, as the next launch of the game would.
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeServices.h"
#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/interface/GameInterface.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/host/Platform.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Upgrade.h"
#include "game/screens/UI_UpgradeItem.h"
#include "game/shared/UIController.h"
#include "tests/game/host/FakeHost.h"
#include "tests/game/screens/GameScreens.h"

class InterfaceScene : public RuntimeTest {
 protected:
  GameController* gc = nullptr;
  MissionManager* missions = nullptr;
  UIManager* manager = nullptr;
  UI_Upgrade* panel = nullptr;
  FakeHost* host = nullptr;
  fakes::FakeGameSound* sound = nullptr;
  fakes::FakeEffects* effects = nullptr;
  // The source of every gold event, and every state the game entered, in order.
  std::vector<std::string> goldSources;
  std::vector<std::string> states;
  // The host has a rewarded video ready from the start.
  bool videoReadyAtStart = false;

  void SetUp() override {
    RuntimeTest::SetUp();
    profileDir_ =
        std::filesystem::temp_directory_path() / ("interface_scene_" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(profileDir_);
    OpenWorld();
    Platform::ResetState();
    ResetStatics();
    eventsId_ = engine::EventStream::OnEvent().Add([this](const nlohmann::json& e) {
      const std::string kind = e.value("kind", "");
      if (kind == "gold") goldSources.push_back(e.value("source", ""));
      if (kind == "state") states.push_back(e.value("state", ""));
    });
  }
  void TearDown() override {
    engine::EventStream::OnEvent().Remove(eventsId_);
    RuntimeTest::TearDown();
    Platform::ResetState();
    std::filesystem::remove_all(profileDir_);
  }

  // The three tutorial steps already taught.
  static void SkipTutorials() { screens_test::SkipTutorials(); }

  // The scene: host, sound and effects, the controller, the interface; then its first frames.
  void Build() {
    runtime->GetInput().SetScreenSize({480.0f, 800.0f});
    auto fake = std::make_unique<FakeHost>();
    host = fake.get();
    VideoReady(videoReadyAtStart);
    Platform::SetHost(std::move(fake));
    Platform::Instance();
    sound = fakes::Make<fakes::FakeGameSound>("Sound");
    effects = fakes::Make<fakes::FakeEffects>("Effects");
    const screens_test::GameScreens made = screens_test::BuildGameScreens();
    gc = made.controller;
    missions = made.missions;
    manager = made.manager;
    panel = manager->ui_Upgrade.Get();
    Frames(30);  // the open page slides in
  }
  // The game closed and started again on the same profile.
  void Rebuild() {
    runtime.reset();  // everything of the last run goes before the next one starts
    Platform::ResetState();
    runtime = std::make_unique<engine::Runtime>();
    OpenWorld();
    ResetStatics();
    Build();
  }

  UI_UpgradeItem* Page(int i) { return panel->Page(i); }
  // The folder holding the test's profile.db.
  const std::filesystem::path& ProfileDir() const { return profileDir_; }
  void VideoReady(bool ready) { host->answers["internalIsVideoAdsReady"] = ready; }
  // Taps an object through the input, as a player's finger (or a script's click) does.
  void Tap(const char* name) {
    std::optional<engine::Vec2> point = engine::ui::FindClickPoint(name);
    ASSERT_TRUE(point) << name;
    Press(*point);
    Release();
  }
  void Press(engine::Vec2 virtualPoint) {
    engine::Input& input = runtime->GetInput();
    lastPress_ = virtualPoint;
    input.Feed({engine::InputEvent::Kind::PointerDown, input.VirtualToPixels(virtualPoint)});
    Frames(1);
  }
  void Release() {
    engine::Input& input = runtime->GetInput();
    input.Feed({engine::InputEvent::Kind::PointerUp, input.VirtualToPixels(lastPress_)});
    Frames(1);
  }
  // How many analytics events with this parameter name and value the host received.
  int Analytics(const std::string& name, const std::string& value) const {
    int n = 0;
    for (const auto& triple : host->Analytics()) n += triple.size() == 3 && triple[1] == name && triple[2] == value;
    return n;
  }

 private:
  // What a launch does before its scene: the content, the tables and the profile of this test.
  void OpenWorld() {
    content::RegisterAll();
    DataManager::InitData();
    engine::PlayerPrefs::Open(profileDir_ / "profile.db");
  }
  static void ResetStatics() {
    UIManager::ResetStatics();
    UIController::InitScreenSizeFlag = false;
    GameController::gameState = GameState::Normal;
  }
  std::filesystem::path profileDir_;
  int eventsId_ = -1;
  engine::Vec2 lastPress_{0.0f};
};
