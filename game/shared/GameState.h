#pragma once

// What the game is doing: waiting for a kick, running one (from the tap to the next reset), or
// held by a tutorial step.
enum class GameState { Normal = 0, Run = 1, Guide = 2 };

inline const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::Normal: return "Normal";
    case GameState::Run: return "Run";
    case GameState::Guide: return "Guide";
  }
  return "Normal";
}
