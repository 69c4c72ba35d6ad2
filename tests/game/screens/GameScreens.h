#pragma once
// Set-up steps the screens' tests share: a profile past the first-run tutorial, and the game
// scene's controller with the game interface, built as the game scene builds them.
#include "content/interface/GameInterface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"

namespace screens_test {

// The tutorial's three steps already taught: while one runs, the game is out of its normal state
// and its overlay holds the screens.
inline void SkipTutorials() {
  PlayerPrefsManager::SetGuide_Swing(false);
  PlayerPrefsManager::SetGuide_Click_Reward(false);
  PlayerPrefsManager::SetGuide_Upgrade(false);
}

struct GameScreens {
  GameController* controller = nullptr;
  MissionManager* missions = nullptr;
  UIManager* manager = nullptr;
};

// The controller (with its mission manager) and the interface under a new interface root, in one
// build: they wake wired to each other, at the end of the caller's build when it has one open.
inline GameScreens BuildGameScreens() {
  engine::BuildScope scope;
  GameScreens made;
  auto* object = engine::GameObject::Create("GameController");
  made.missions = object->AddComponent<MissionManager>();
  made.controller = object->AddComponent<GameController>();
  made.manager = content::BuildGameInterface(content::BuildInterfaceRoot())->GetComponent<UIManager>();
  return made;
}

}  // namespace screens_test
