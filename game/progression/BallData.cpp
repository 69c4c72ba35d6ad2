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
  static const FieldInfo<BallData> fields[] = {
      {"ID", &BallData::ID},
      {"Name", &BallData::Name},
      {"ColliderType", &BallData::ColliderType},
      {"BallPos", &BallData::BallPos},
      {"BallRot", &BallData::BallRot},
      {"BallSca", &BallData::BallSca},
      {"BallStartPos", &BallData::BallStartPos},
      {"LightFlag", &BallData::LightFlag},
  };
  return fields;
}
