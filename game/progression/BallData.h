#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "game/progression/DataReader.h"

// One ball of the "BallData" table.
struct BallData {
  std::string ID;        // ball number, "1" upward
  std::string Name;      // model template, loaded from "Prefabs/Balls/" + Name
  int ColliderType = 0;  // 1: sphere 0.27 in flight, capsule at rest; else sphere 0.2 (0 freezes at rest)
  std::string BallPos;   // model position in the burning display (vector cell)
  std::string BallRot;   // model rotation, Euler degrees
  std::string BallSca = "100#100#100";  // model scale
  std::string BallStartPos;             // model position in the normal display
  int LightFlag = 0;                    // 1: the material's "_LightPos" is animated

  // The vector cells, decoded on first use.
  engine::Vec3 GetBallPos() const;
  engine::Vec3 GetBallRot() const;
  engine::Vec3 GetBallSca() const;
  engine::Vec3 GetBallStartPos() const;

  static std::span<const FieldInfo<BallData>> Fields();
  static constexpr const char* RecordName = "BallData";

 private:
  mutable std::optional<std::array<int, 3>> mBallPos, mBallRot, mBallSca, mBallStartPos;
};
