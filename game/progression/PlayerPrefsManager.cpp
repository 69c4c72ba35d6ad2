/*
 * Gives typed access to the player's saved state, with one stored key or key family behind each
 * accessor pair. Values go straight to PlayerPrefs and reads supply the default for an absent key;
 * 64-bit numbers travel as text through GetLong and SetLong. Gold, balls and the upgrade tutorial
 * also raise events, after the new value is stored, so that handlers can read it back. Some
 * getters write as well: they carry values over from older keys or reset a choice that is out of
 * range. OpenProfile has to succeed before the accessors have a profile to work on, and
 * InitatePlayerPrefs then fills in a new one.
 */
#include "game/progression/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/shared/GameDefine.h"

using engine::PlayerPrefs;

namespace {

// Builds the name of a numbered entry: "HasBall_" and 3 give "HasBall_3". The names are what is on
// disk, so a changed prefix would orphan the stored values.
std::string Key(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}
std::string Key(std::string_view prefix, std::string_view id) {
  return std::string(prefix) + std::string(id);
}

// The whole text must be one number that fits 64 bits. "12x", " 12" and "+12" all give nullopt, as
// from_chars skips no spaces and takes no plus sign.
std::optional<int64_t> ParseLong(std::string_view text) {
  int64_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

bool PlayerPrefsManager::OpenProfile() {
  return OpenProfile(engine::Paths::ProfileDir());
}

// The range pass reads stored values, so it runs only after the open has succeeded; on false
// nothing has been adjusted.
bool PlayerPrefsManager::OpenProfile(const std::filesystem::path& dir) {
  if (!PlayerPrefs::Open(dir / "profile.db")) return false;
  ReadStoredValuesIntoRange();
  return true;
}

// --- generic helpers --------------------------------------------------------------------------

bool PlayerPrefsManager::GetBool(std::string_view name, bool defaultValue) {
  // Only a stored 1 is true. Any other stored number reads as false, even where the default is
  // true.
  return PlayerPrefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefsManager::SetBool(std::string_view name, bool value) {
  PlayerPrefs::SetInt(name, value ? 1 : 0);
}

int64_t PlayerPrefsManager::GetLong(std::string_view name, int64_t defaultValue) {
  std::string text = PlayerPrefs::GetString(name, "");
  if (text.empty()) return defaultValue;
  if (auto value = ParseLong(text)) return *value;
  // Each bad key is reported once per runtime state, since getters may run often. The damaged text
  // itself stays in the profile until the next SetLong on that key.
  std::set<std::string, std::less<>>& reported = engine::RuntimeState<Statics>().reportedKeys;
  if (!reported.contains(name)) {
    reported.emplace(name);
    engine::Log::Warn(fmt::format("profile key \"{}\" holds \"{}\", which is not a number; it reads as {}", name, text,
                                  defaultValue));
  }
  return defaultValue;
}

void PlayerPrefsManager::SetLong(std::string_view name, int64_t value) {
  PlayerPrefs::SetString(name, std::to_string(value));
}

// --- gold ---------------------------------------------------------------------------------------

int64_t PlayerPrefsManager::Gold() {
  // Profiles of earlier versions kept gold as a 32-bit int; move it to the 64-bit text once.
  // ("Gold" itself stays in place.)
  if (!PlayerPrefs::HasKey("GoldLong"))
    PlayerPrefs::SetString("GoldLong", std::to_string(PlayerPrefs::GetInt("Gold", 0)));
  // goldLong mirrors the stored text and is refreshed on every read; SetGold relies on that when
  // it compares the old balance with the new one.
  goldLong = GetLong("GoldLong", 0);
  return goldLong;
}

void PlayerPrefsManager::SetGold(int64_t value, std::string_view source) {
  // Has to come before the write: it carries over an old 32-bit balance and loads goldLong,
  // without which the increase test below would use a stale value.
  const int64_t before = Gold();
  PlayerPrefs::SetString("GoldLong", std::to_string(value));
  const bool increased = goldLong < value;
  goldLong = value;
  // Raised only once both the profile and goldLong hold the new balance, because MissionManager's
  // handler reads Gold() again. Spending raises nothing.
  if (increased && !onGoldIncreased.Empty()) onGoldIncreased.Invoke();
  if (value != before)
    engine::EventStream::Emit("gold", {{"delta", value - before}, {"balance", value}, {"source", source}});
}

void PlayerPrefsManager::AddGold(int64_t delta, std::string_view source) {
  const int64_t current = Gold();
  int64_t next = 0;
  // A sum can only overflow when both numbers have the same sign, so the sign of delta tells which
  // end to stop at. A balance 5 short of INT64_MAX plus 10 becomes INT64_MAX.
  if (__builtin_add_overflow(current, delta, &next)) next = delta > 0 ? INT64_MAX : INT64_MIN;
  SetGold(next, source);
}

// --- levels and record --------------------------------------------------------------------------

int PlayerPrefsManager::Stength_Level() {
  // The spelling is part of the stored key; changing it here would make existing profiles read the
  // default level 1.
  return PlayerPrefs::GetInt("Stength_Level", 1);
}
void PlayerPrefsManager::SetStength_Level(int value) {
  PlayerPrefs::SetInt("Stength_Level", value);
}
int PlayerPrefsManager::Speed_Level() {
  return PlayerPrefs::GetInt("Speed_Level", 1);
}
void PlayerPrefsManager::SetSpeed_Level(int value) {
  PlayerPrefs::SetInt("Speed_Level", value);
}
int PlayerPrefsManager::Elasticity_Level() {
  return PlayerPrefs::GetInt("Elasticity_Level", 1);
}
void PlayerPrefsManager::SetElasticity_Level(int value) {
  PlayerPrefs::SetInt("Elasticity_Level", value);
}
int PlayerPrefsManager::Gold_Level() {
  return PlayerPrefs::GetInt("Gold_Level", 1);
}
void PlayerPrefsManager::SetGold_Level(int value) {
  PlayerPrefs::SetInt("Gold_Level", value);
}
int PlayerPrefsManager::All_Level() {
  // Three int levels can exceed an int together, so they are added in 64 bits and clamped
  // afterwards.
  const int64_t sum = int64_t{Speed_Level()} + Elasticity_Level() + Stength_Level();
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

int PlayerPrefsManager::MaxDistance() {
  return PlayerPrefs::GetInt("MaxDistance", 0);
}
void PlayerPrefsManager::SetMaxDistance(int value) {
  PlayerPrefs::SetInt("MaxDistance", value);
}
float PlayerPrefsManager::MaxDistanceX() {
  return PlayerPrefs::GetFloat("MaxDistanceX", 0.0f);
}
void PlayerPrefsManager::SetMaxDistanceX(float value) {
  PlayerPrefs::SetFloat("MaxDistanceX", value);
}
float PlayerPrefsManager::MaxDistanceY() {
  return PlayerPrefs::GetFloat("MaxDistanceY", 0.0f);
}
void PlayerPrefsManager::SetMaxDistanceY(float value) {
  PlayerPrefs::SetFloat("MaxDistanceY", value);
}

// The whole-number record distance serves as z, while x and y have float keys of their own. The
// three are stored separately, so a new record must set all of them to give one consistent point.
engine::Vec3 PlayerPrefsManager::GetMaxDistancePos() {
  return engine::Vec3(MaxDistanceX(), MaxDistanceY(), static_cast<float>(MaxDistance()));
}

// --- balls --------------------------------------------------------------------------------------

int PlayerPrefsManager::GetBallMaxID() {
  // 0 stands for "not worked out yet" and leads to the flag scan below. While no ball is unlocked
  // the scan repeats on each call, but it then ends at the first flag.
  const int stored = PlayerPrefs::GetInt("HasBallMaxID", 0);
  if (stored != 0) return stored;
  // Earlier versions kept one flag a ball; the unlocked balls always ran 1, 2, 3, ...
  int highest = 0;
  // Stops at the first gap: flags for 1, 2, 3 and 5 give 3. The INT_MAX bound keeps ++n from
  // overflowing.
  for (int n = 1; n < INT_MAX && PlayerPrefs::GetInt(Key("HasBall_", n), 0) == 1; ++n) highest = n;
  PlayerPrefs::SetInt("HasBallMaxID", highest);
  return highest;
}

// One number stands for all unlocks: a highest ball of 4 means that 1 to 4 are owned.
bool PlayerPrefsManager::GetHasBall(int ballId) {
  return GetBallMaxID() >= ballId;
}

void PlayerPrefsManager::SetHasBall(int ballId, bool /*hasBall*/) {
  // Through the legacy scan: raising a profile of an earlier version that nothing has read yet
  // must not drop the balls its per-ball flags hold.
  const int old = GetBallMaxID();
  // The highest ball can only go up here; a lower or equal id is ignored and raises no events.
  if (old >= ballId) return;
  PlayerPrefs::SetInt("HasBallMaxID", ballId);
  // Every ball passed over is announced, not just the last: going from 2 to 5 reports 3, 4 and 5.
  // The new maximum is already stored by then, so a handler for ball 3 reads 5 as the highest.
  for (int id = std::max(old + 1, 1); id <= ballId; ++id) {
    engine::EventStream::Emit("unlock", {{"ball", id}});
    // The test is on the requested ball, so the set-up call for ball 1 raises no first-win event,
    // while a jump from 0 to 3 raises it for 1 as well.
    if (ballId >= 2 && !onBallFirstWin.Empty()) onBallFirstWin.Invoke(id);
    // Leaves before ++id would overflow; with ballId at INT_MAX the loop condition alone could
    // never become false.
    if (id == INT_MAX) break;
  }
}

int PlayerPrefsManager::CurBall() {
  return PlayerPrefs::GetInt("CurBall", 1);
}
void PlayerPrefsManager::SetCurBall(int value) {
  PlayerPrefs::SetInt("CurBall", value);
}

// --- characters and arrows ----------------------------------------------------------------------

namespace {

// A stored choice outside its list (a hand-edited or damaged profile): the first entry is used,
// and stored, so the log says so once.
int ChoiceInRange(const char* key, int count, const char* what) {
  const int stored = PlayerPrefs::GetInt(key, 0);
  if (stored >= 0 && stored < count) return stored;
  engine::Log::Warn(fmt::format("{} {} is out of range (0 to {}); the first {} is used", key, stored, count - 1, what));
  PlayerPrefs::SetInt(key, 0);
  return 0;
}

}  // namespace

int PlayerPrefsManager::GetCurCharacter() {
  // The bound follows the list's size, so a stored index past a shortened list falls back to the
  // first entry.
  return ChoiceInRange("CurCharacter", static_cast<int>(GameDefine::PlayerModelName.size()), "character");
}
void PlayerPrefsManager::SetCurCharacter(int value) {
  PlayerPrefs::SetInt("CurCharacter", value);
}

int PlayerPrefsManager::GetCharacterState(std::string_view id) {
  // The first character is always 2, whatever the profile holds, so it needs no stored entry.
  if (id == "1") return 2;
  const std::string key = Key("CharacterState", id);
  const int state = PlayerPrefs::GetInt(key, 0);
  if (state >= 0 && state <= 2) return state;
  engine::Log::Warn(fmt::format("{} {} is out of range (0 to 2); it reads as locked", key, state));
  // Storing the 0 makes the next read find a valid state, so the warning is not repeated.
  PlayerPrefs::SetInt(key, 0);
  return 0;
}

void PlayerPrefsManager::SetCharacterState(std::string_view id, int value) {
  PlayerPrefs::SetInt(Key("CharacterState", id), value);
}

int PlayerPrefsManager::GetCurArrow() {
  return ChoiceInRange("CurrentArrow", static_cast<int>(GameDefine::ArrowUnlocks.size()), "arrow");
}
void PlayerPrefsManager::SetCurArrow(int value) {
  PlayerPrefs::SetInt("CurrentArrow", value);
}

int PlayerPrefsManager::GetArrowValue() {
  // A mask with one bit per arrow that has been seen. The default 1 has bit 0 set, so the first
  // arrow never shows as new in a fresh profile.
  ArrowValue = PlayerPrefs::GetInt("ArrowValue", 1);
  return ArrowValue;
}

bool PlayerPrefsManager::IsNewArrow(int index) {
  // Bits 0 to 30 are the ones an int can hold without touching its sign bit. With mask 5 (bits 0
  // and 2), index 1 is new and index 2 is not.
  if (index < 0 || index > 30) return false;
  return (GetArrowValue() & (1 << index)) == 0;
}

bool PlayerPrefsManager::IsHaveNewArrow() {
  const int highest = GetBallMaxID();
  for (int i = 0; i < static_cast<int>(GameDefine::ArrowUnlocks.size()); ++i)
    if (GameDefine::ArrowUnlocks[i] <= highest && IsNewArrow(i)) return true;
  return false;
}

void PlayerPrefsManager::SetArrowValue(int index) {
  if (index < 0 || index > 30) {
    engine::Log::Warn(fmt::format("SetArrowValue: arrow index {} is out of range", index));
    return;
  }
  // Start from the stored mask, so a caller that did not read it first cannot drop seen skins.
  GetArrowValue();
  // An arrow already marked needs no write, so repeated calls leave the profile untouched.
  if (ArrowValue & (1 << index)) return;
  ArrowValue |= 1 << index;
  PlayerPrefs::SetInt("ArrowValue", ArrowValue);
}

// --- missions -----------------------------------------------------------------------------------

int PlayerPrefsManager::GetMissionValue(int id) {
  // The id is the mission kind, which MissionManager passes, not the ID text of a table row.
  return PlayerPrefs::GetInt(Key("missionvalue", id), 0);
}
void PlayerPrefsManager::SetMissionValue(int id, int value) {
  PlayerPrefs::SetInt(Key("missionvalue", id), value);
}
int PlayerPrefsManager::GetMissionState(int id) {
  // The number of tiers claimed, 0 when none. A negative stored value comes back as it is;
  // MissionManager floors it at 0.
  return PlayerPrefs::GetInt(Key("missionstate", id), 0);
}
void PlayerPrefsManager::SetMissionState(int id, int value) {
  PlayerPrefs::SetInt(Key("missionstate", id), value);
}
int PlayerPrefsManager::GetTargetMissionVlue() {
  return PlayerPrefs::GetInt("TargetMissionValue", 0);
}

// The argument is an increment, not a new total: with 7 stored, passing 1 stores 8. The total
// stops at the int limits instead of wrapping.
void PlayerPrefsManager::SetTargetMissionValue(int add) {
  const int64_t total = static_cast<int64_t>(GetTargetMissionVlue()) + add;
  PlayerPrefs::SetInt("TargetMissionValue", static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX)));
}

// --- timers, tutorials, settings ----------------------------------------------------------------

int PlayerPrefsManager::CurFreeUpgradeTime() {
  // An absent key means that none have been used, so the count starts full at MaxUpgradeTimes.
  return PlayerPrefs::GetInt("CurFreeUpgradeTime", MaxUpgradeTimes);
}
void PlayerPrefsManager::SetCurFreeUpgradeTime(int value) {
  PlayerPrefs::SetInt("CurFreeUpgradeTime", value);
}
int64_t PlayerPrefsManager::LastOfflineTime() {
  // An absent time reads as 0, so callers must treat 0 as "never stored" before taking a
  // difference from it.
  return GetLong("LastOfflineTime", 0);
}
void PlayerPrefsManager::SetLastOfflineTime(int64_t value) {
  SetLong("LastOfflineTime", value);
}

bool PlayerPrefsManager::Guide_Swing() {
  return GetBool("Guide_Swing", true);
}
void PlayerPrefsManager::SetGuide_Swing(bool value) {
  SetBool("Guide_Swing", value);
}
bool PlayerPrefsManager::Guide_Click_Reward() {
  return GetBool("Guide_Click_Reward", true);
}
void PlayerPrefsManager::SetGuide_Click_Reward(bool value) {
  SetBool("Guide_Click_Reward", value);
}
bool PlayerPrefsManager::Guide_Upgrade() {
  return GetBool("Guide_Upgrade", true);
}

void PlayerPrefsManager::SetGuide_Upgrade(bool value) {
  SetBool("Guide_Upgrade", value);
  // Runs on each write of false, even if the flag was false already. The flag is stored first
  // because MissionManager's handler derives the COMPLETE_TUTORIAL value from it.
  if (!value && !onUpgradeGuideDone.Empty()) onUpgradeGuideDone.Invoke();
}

bool PlayerPrefsManager::IsNotificationOn() {
  return GetBool("IsNotificationOn", true);
}
void PlayerPrefsManager::SetIsNotificationOn(bool value) {
  SetBool("IsNotificationOn", value);
}
bool PlayerPrefsManager::IsBGMOn() {
  return GetBool("IsBGMOn", true);
}
void PlayerPrefsManager::SetIsBGMOn(bool value) {
  SetBool("IsBGMOn", value);
}
bool PlayerPrefsManager::IsSounEffectOn() {
  return GetBool("IsSounEffectOn", true);
}
void PlayerPrefsManager::SetIsSounEffectOn(bool value) {
  SetBool("IsSounEffectOn", value);
}

bool PlayerPrefsManager::HasRate() {
  return GetBool("HasRate", false);
}
void PlayerPrefsManager::SetHasRate(bool value) {
  SetBool("HasRate", value);
}
int PlayerPrefsManager::GetRateCount() {
  // Until a count has been stored, RateCount supplies the starting value.
  return PlayerPrefs::GetInt("RateCount", RateCount);
}
void PlayerPrefsManager::SetRateCount(int value) {
  PlayerPrefs::SetInt("RateCount", value);
}

bool PlayerPrefsManager::HasInit() {
  return GetBool("HasInit", false);
}
void PlayerPrefsManager::SetHasInit(bool value) {
  SetBool("HasInit", value);
}
bool PlayerPrefsManager::CheckIsNewUser() {
  // InitatePlayerPrefs writes the 1; a profile without the key is not a new user.
  return PlayerPrefs::GetInt("IsNewUser", 0) == 1;
}
bool PlayerPrefsManager::HasLastBallClick() {
  // Getter and setter share LastBallName, so the key needs changing in one place only.
  return GetBool(LastBallName, false);
}
void PlayerPrefsManager::SetHasLastBallClick(bool value) {
  SetBool(LastBallName, value);
}
bool PlayerPrefsManager::IsFirstPlay() {
  return GetBool("firstplay", true);
}
void PlayerPrefsManager::SetIsFirstPlay(bool /*value*/) {
  // The argument is ignored: the flag can be cleared here but not set again, and it reads true
  // until the first call.
  SetBool("firstplay", false);
}

int PlayerPrefsManager::BonusCount() {
  // -1 tells a count that was never stored from a stored 0.
  return PlayerPrefs::GetInt("BonusCount", -1);
}
void PlayerPrefsManager::SetBonusCount(int value) {
  PlayerPrefs::SetInt("BonusCount", value);
}
int64_t PlayerPrefsManager::BonusTime() {
  return GetLong("BonusTime", 0);
}
void PlayerPrefsManager::SetBonusTime(int64_t value) {
  SetLong("BonusTime", value);
}

// --- first run ----------------------------------------------------------------------------------

void PlayerPrefsManager::InitatePlayerPrefs() {
  // Makes repeated calls harmless; past this point the starting ball and gold are handed out.
  if (HasInit()) return;
  // Must be read before anything calls Gold(), which creates "GoldLong" itself and would make
  // every profile look as if it held gold.
  const bool hasGold = PlayerPrefs::HasKey("GoldLong") || PlayerPrefs::HasKey("Gold");
  // Does nothing for a profile that already has a ball, including one known only from the older
  // per-ball flags.
  SetHasBall(1, false);
  // A profile that already holds gold (one of an earlier version) keeps it, in the 64-bit key.
  if (hasGold)
    Gold();
  else
    SetGold(300, "init");
  // Set after the ball and the gold, so the early return above applies only once both are in
  // place.
  SetHasInit(true);
  PlayerPrefs::SetInt("IsNewUser", 1);
  // The set-up is written at once rather than at the next save point.
  PlayerPrefs::Save();
}
