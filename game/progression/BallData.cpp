#include "game/progression/BallData.h"

#include "game/progression/TableVector.h"

namespace {

engine::Vec3 Decode(std::optional<std::array<int, 3>>& cache, const std::string& text) {
  if (!cache) cache = DecodeHundredths(text);
  return HundredthsToVector(*cache);
}

}  // namespace

engine::Vec3 BallData::GetBallPos() const {
  return Decode(mBallPos, BallPos);
}
engine::Vec3 BallData::GetBallRot() const {
  return Decode(mBallRot, BallRot);
}
engine::Vec3 BallData::GetBallSca() const {
  return Decode(mBallSca, BallSca);
}
engine::Vec3 BallData::GetBallStartPos() const {
  return Decode(mBallStartPos, BallStartPos);
}

std::span<const FieldInfo<BallData>> BallData::Fields() {
  // Vector cells are hundredths: positions within 100 m, turns within a full turn either way,
  // scales from a hundredth to a hundredfold (0 would hide the ball).
  constexpr CellRange kPosition{-10000, 10000}, kRotation{-36000, 36000}, kScale{1, 10000};
  static const FieldInfo<BallData> fields[] = {
      {"ID", &BallData::ID},
      {"Name", &BallData::Name},
      {"ColliderType", &BallData::ColliderType, CellRange{0, 100}},
      {"BallPos", &BallData::BallPos, kPosition},
      {"BallRot", &BallData::BallRot, kRotation},
      {"BallSca", &BallData::BallSca, kScale},
      {"BallStartPos", &BallData::BallStartPos, kPosition},
      {"LightFlag", &BallData::LightFlag, CellRange{0, 1}},
  };
  return fields;
}
