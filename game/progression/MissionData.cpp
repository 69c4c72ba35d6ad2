/*
 * Interprets the text columns of a mission row: lists separated by '#' and a description pattern
 * with a placeholder. Each list is split on its first request and cached in the row, and the
 * getters return references into that cache. TierCount ties targets and rewards together and gives
 * the bound below which a tier index is valid in both.
 */
#include "game/progression/MissionData.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace {

// Empty parts are kept so that positions still match tiers: "5##7" gives "5", "" and "7". Only a
// wholly empty text gives no parts.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('#', start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::vector<int> SplitInts(const std::string& text, const MissionData& mission, const char* column) {
  std::vector<int> values;
  for (const std::string& part : Split(text)) {
    int v = 0;
    // A bad part is logged but keeps its place in the list; dropping it would shift the later
    // tiers onto the wrong values.
    if (!datareader::ParseInt(part, v))
      engine::Log::Error(
          fmt::format("MissionData {}: {} part \"{}\" is not a number; it counts as 0", mission.ID, column, part));
    values.push_back(v);
  }
  return values;
}

}  // namespace

const std::vector<std::string>& MissionData::GetName() const {
  // Filled once, so a change to the column after the first call does not show in the result.
  if (!mName) mName = Split(Name);
  return *mName;
}

std::string MissionData::GetName(int index) const {
  const auto& names = GetName();
  if (names.empty()) return "";
  if (index < 0) index = 0;
  return names[std::min<std::size_t>(static_cast<std::size_t>(index), names.size() - 1)];
}

const std::vector<int>& MissionData::GetTarget() const {
  if (!mTarget) mTarget = SplitInts(Target, *this, "Target");
  return *mTarget;
}

const std::vector<int>& MissionData::GetRewardValue() const {
  if (!mRewardValue) mRewardValue = SplitInts(RewardValue, *this, "RewardValue");
  return *mRewardValue;
}

int MissionData::TierCount() const {
  const std::size_t playable = std::min(GetTarget().size(), GetRewardValue().size());
  // Stars is floored at 0 before the cast, as a negative would become a huge size_t. Stars 5 with
  // 4 targets and 3 rewards gives 3.
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(Stars, 0)), playable));
}

std::string MissionData::GetDesc(int target) const {
  std::string_view pattern = Desc;
  if (const std::size_t bar = pattern.find('|'); bar != std::string_view::npos)
    pattern = target == 1 ? pattern.substr(0, bar) : pattern.substr(bar + 1);
  // The target with its thousands grouped: 1000 reads "1,000".
  const std::string digits = std::to_string(target);
  const std::size_t sign = digits[0] == '-' ? 1 : 0;
  std::string number = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5. The test against sign keeps a comma from leading a number such as
    // 100000.
    if (i > sign && (digits.size() - i) % 3 == 0) number += ',';
    number += digits[i];
  }
  std::string text;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 3, "{0}") == 0) {
      text += number;
      i += 3;
    } else {
      text += pattern[i++];
    }
  }
  return text;
}

std::span<const FieldInfo<MissionData>> MissionData::Fields() {
  // Types are MISSIONTYPE numbers; targets are counts and reward values gold, both far below
  // what an int holds so that sums of them cannot wrap.
  static const FieldInfo<MissionData> fields[] = {
      {"ID", &MissionData::ID},
      {"Name", &MissionData::Name},
      {"Type", &MissionData::Type, CellRange{0, GameDefine::COUNT}},
      {"Desc", &MissionData::Desc},
      {"Stars", &MissionData::Stars, CellRange{0, 100}},
      {"Target", &MissionData::Target, CellRange{0, 1000000000}},
      {"RewardType", &MissionData::RewardType, CellRange{0, 100}},
      {"RewardValue", &MissionData::RewardValue, CellRange{0, 100000000}},
      {"Sort", &MissionData::Sort, CellRange{-1000000, 1000000}},
  };
  return fields;
}
