// Reading the stored numbers into the ranges an honest profile stays in, once, when the profile
// is opened: a hand-edited or damaged value (a strength level of 1e9, a negative gold, a time
// stamp at the smallest 64-bit value) would otherwise reach the formulas and pay wrong.
#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/DataCalManager.h"
#include "game/progression/DataManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/shared/GameDefine.h"

using engine::PlayerPrefs;

namespace {

// Far beyond what play reaches (prices stop rising at level 89), far below where sums wrap.
constexpr int kMaxLevel = 1000;
// A record no kick reaches, 10,000 km; it unlocks up to ball 963, within the ball bound.
constexpr int kMaxDistance = 10'000'000;
constexpr int kMaxBall = 1000;
// Counts that fall by one a kick cycle ("may go below 0"), kept far from the smallest int.
constexpr int kLowestCountdown = -1'000'000'000;
// Mission stages of one mission, as the table's range allows.
constexpr int kMaxStages = 100;
// Daily bonuses taken: one a day for ten thousand years.
constexpr int kMaxBonusDays = 3'650'000;
// Time stamps are host times, seconds since 0001-01-01: up to the end of the year 9999.
const int64_t kLastStamp = engine::DateTime(9999, 12, 31, 23, 59, 59).Ticks() / engine::DateTime::TicksPerSecond;

std::optional<int> StoredInt(std::string_view key) {
  const int a = PlayerPrefs::GetInt(key, 0), b = PlayerPrefs::GetInt(key, 1);
  return a == b ? std::optional<int>(a) : std::nullopt;
}

std::optional<int64_t> ParseLong(std::string_view text) {
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Shown(std::string_view text) {
  constexpr size_t kShown = 40;
  return text.size() > kShown ? fmt::format("{}... ({} characters)", text.substr(0, kShown), text.size())
                              : std::string(text);
}

// Keeps the profile as it is, once, before a value that cannot be read is overwritten.
void Unreadable(std::string_view key, std::string_view shown, std::string_view readAs) {
  const std::filesystem::path copy = PlayerPrefs::KeepCopy("unreadable");
  engine::Log::Warn(fmt::format("profile key \"{}\" holds {}, which cannot be read; it reads as {}{}", key, shown,
                                readAs, copy.empty() ? "" : "; the profile as it was is kept in " + copy.string()));
}

void Changed(std::string_view key, std::string_view was, std::string_view now) {
  engine::Log::Warn(
      fmt::format("profile key \"{}\" held {}, outside what the game stores; it now holds {}", key, was, now));
}

// An int key into [lo, hi]; a value of another type reads as `fallback`.
void IntInto(std::string_view key, int lo, int hi, int fallback) {
  if (!PlayerPrefs::HasKey(key)) return;
  const std::optional<int> value = StoredInt(key);
  if (!value) {
    Unreadable(key, "a value of another type", std::to_string(fallback));
    PlayerPrefs::SetInt(key, fallback);
    return;
  }
  const int clamped = std::clamp(*value, lo, hi);
  if (clamped == *value) return;
  Changed(key, std::to_string(*value), std::to_string(clamped));
  PlayerPrefs::SetInt(key, clamped);
}

// A stored choice (a character, an arrow, a character's state) into [lo, hi]: a value outside is
// no nearer choice than any other, so it reads as the first entry, as an unreadable one does.
void ChoiceInto(std::string_view key, int lo, int hi, std::string_view what) {
  if (!PlayerPrefs::HasKey(key)) return;
  const std::optional<int> value = StoredInt(key);
  if (!value) {
    Unreadable(key, "a value of another type", std::to_string(lo));
    PlayerPrefs::SetInt(key, lo);
    return;
  }
  if (*value >= lo && *value <= hi) return;
  Changed(key, std::to_string(*value), fmt::format("{}, {}", lo, what));
  PlayerPrefs::SetInt(key, lo);
}

// A 64-bit key (decimal text) into [lo, hi]; text that is not a 64-bit number reads as `fallback`.
void LongInto(std::string_view key, int64_t lo, int64_t hi, int64_t fallback) {
  if (!PlayerPrefs::HasKey(key)) return;
  const std::string text = PlayerPrefs::GetString(key, "\x01");
  const std::optional<int64_t> value = text == "\x01" ? std::nullopt : ParseLong(text);
  if (!value) {
    Unreadable(key, text == "\x01" ? "a value of another type" : "\"" + Shown(text) + "\"", std::to_string(fallback));
    PlayerPrefsManager::SetLong(key, fallback);
    return;
  }
  const int64_t clamped = std::clamp(*value, lo, hi);
  if (clamped == *value) return;
  Changed(key, std::to_string(*value), std::to_string(clamped));
  PlayerPrefsManager::SetLong(key, clamped);
}

void FloatInto(std::string_view key, float limit) {
  if (!PlayerPrefs::HasKey(key)) return;
  const float a = PlayerPrefs::GetFloat(key, 0.0f), b = PlayerPrefs::GetFloat(key, 1.0f);
  if (a != b) {
    Unreadable(key, "a value of another type", "0");
    PlayerPrefs::SetFloat(key, 0.0f);
    return;
  }
  const float clamped = std::clamp(a, -limit, limit);
  if (clamped == a) return;
  Changed(key, fmt::format("{}", a), fmt::format("{}", clamped));
  PlayerPrefs::SetFloat(key, clamped);
}

int BallCount() {
  int n = 0;
  while (n < kMaxBall && DataManager::GetBallDataById(std::to_string(n + 1))) ++n;
  return n;
}

}  // namespace

void PlayerPrefsManager::ReadStoredValuesIntoRange() {
  LongInto("GoldLong", 0, INT64_MAX, 0);
  IntInto("Gold", 0, INT_MAX, 0);
  for (const char* level : {"Stength_Level", "Speed_Level", "Elasticity_Level", "Gold_Level"})
    IntInto(level, 1, kMaxLevel, 1);
  IntInto("MaxDistance", 0, kMaxDistance, 0);
  FloatInto("MaxDistanceX", static_cast<float>(kMaxDistance));
  FloatInto("MaxDistanceY", static_cast<float>(kMaxDistance));

  // The highest ball: 0 (or less) means nothing stored, and the flags of earlier versions
  // answer; the legacy scan runs at the first read.
  if (PlayerPrefs::HasKey("HasBallMaxID")) {
    const std::optional<int> stored = StoredInt("HasBallMaxID");
    if (stored && *stored < 0) {
      Changed("HasBallMaxID", std::to_string(*stored), "0");
      PlayerPrefs::SetInt("HasBallMaxID", 0);
    } else {
      IntInto("HasBallMaxID", 0, kMaxBall, 0);
    }
  }
  // The ball in play is one of the table that is unlocked.
  const int balls = BallCount();
  const int unlocked = std::max(1, PlayerPrefs::GetInt("HasBallMaxID", 0));
  IntInto("CurBall", 1, std::max(1, balls > 0 ? std::min(balls, unlocked) : unlocked), 1);

  const int characters = static_cast<int>(DataManager::GetCharacterDataList().size());
  ChoiceInto("CurCharacter", 0, std::max(0, characters - 1), "the first character");
  for (const auto& character : DataManager::GetCharacterDataList())
    ChoiceInto("CharacterState" + character->ID, 0, 2, "locked");
  ChoiceInto("CurrentArrow", 0, static_cast<int>(GameDefine::ArrowUnlocks.size()) - 1, "the first arrow");
  IntInto("ArrowValue", 1, (1 << GameDefine::ArrowUnlocks.size()) - 1, 1);

  int stages = 0;
  for (int type = 0; type <= GameDefine::COUNT; ++type) {
    int stars = kMaxStages;
    for (const auto& mission : DataManager::GetMissionDataList())
      if (mission->Type == type) stars = std::clamp(mission->Stars, 0, kMaxStages);
    IntInto("missionvalue" + std::to_string(type), 0, INT_MAX, 0);
    IntInto("missionstate" + std::to_string(type), 0, stars, 0);
    stages += stars;
  }
  IntInto("TargetMissionValue", 0, stages, 0);

  IntInto("CurFreeUpgradeTime", kLowestCountdown, MaxUpgradeTimes, MaxUpgradeTimes);
  IntInto("RateCount", kLowestCountdown, RateCount, RateCount);
  LongInto("LastOfflineTime", 0, kLastStamp, 0);
  LongInto("BonusTime", 0, kLastStamp, 0);
  IntInto("BonusCount", -1, kMaxBonusDays, -1);
}
