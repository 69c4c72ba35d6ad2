/*
 * Collects what happens between two cycle ends into one Cycle record and writes it as a CSV line.
 * The constructor takes a baseline of levels, stars and unlocks from the view and subscribes
 * OnEvent, which fills the record from the event stream as the game runs. EndCycle reads the view
 * again, works out the differences from the baseline, writes the line, then makes the new readings
 * the baseline and clears the record. The caller is expected to wait for Landed() and Reset()
 * before EndCycle, since a line is not amended once written.
 */
#include "apps/longshot/AutoplayLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "apps/longshot/AutoplayView.h"
#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"
#include "game/shared/GameDefine.h"

namespace {

// Gold sources that have a column of their own; everything else goes to gold_other.
constexpr const char* kSources[] = {"kick", "double", "pickup", "mission", "offline", "upgrade"};

// An unset time becomes an empty cell, so a moment that never came is not mistaken for 0.000.
std::string Seconds(const std::optional<double>& s) {
  if (!s) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", *s);
  return text;
}

std::string Number(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

// The order here must match the cells built in EndCycle: the two lists are paired by position
// alone, so a new column has to go into both at the same place.
const std::vector<std::string>& AutoplayLog::Columns() {
  static const std::vector<std::string> columns = {
      "kick",          "game_s",     "wall_s",    "kick_s",      "land_s",      "paid_s",       "cycle_s",
      "flight_s",      "advert_s",   "judgement", "yaw",         "distance",    "bounce_taps",  "bounces",
      "gold_before",   "gold_after", "gold_kick", "gold_double", "gold_pickup", "gold_mission", "gold_offline",
      "gold_upgrade",  "gold_other", "strength",  "speed",       "elasticity",  "bought",       "free_upgrades",
      "ball",          "cur_ball",   "character", "arrow",       "claimed",     "stars",        "videos",
      "interstitials", "unlocks",    "time_scale"};
  return columns;
}

AutoplayLog::AutoplayLog(const AutoplayView& view, long long goldAtStart)
    : view_(view), wallStart_(std::chrono::steady_clock::now()), balance_(goldAtStart), goldBefore_(goldAtStart) {
  levelsBefore_ = view_.Levels();
  starsBefore_ = view_.Stars();
  charactersBefore_ = view_.UnlockedCharacters();
  highestBefore_ = view_.HighestBall();
  // Balls up to the highest one count as known, so a highest ball of 3 marks 1, 2 and 3, and a
  // later unlock event is listed from ball 4 on. The fixed bound keeps a huge id from filling the
  // set.
  for (int id = 1; id <= highestBefore_ && id < 100000; ++id) ballsSeen_.insert(id);
  // The handler holds this object's address, so the destructor has to remove it before the object
  // goes. Events are gathered from here on, even before Open is called.
  listener_ = engine::EventStream::OnEvent().Add([this](const nlohmann::json& e) { OnEvent(e); });
}

AutoplayLog::~AutoplayLog() {
  if (listener_) engine::EventStream::OnEvent().Remove(listener_);
  if (file_) std::fclose(file_);
}

bool AutoplayLog::Open(const std::string& path, std::string* error) {
  // Mode "w" empties a table that already exists under this path.
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the autoplay table " + path;
    return false;
  }
  std::string header;
  for (const std::string& c : Columns()) header += (header.empty() ? "" : ",") + c;
  std::fprintf(file_, "%s\n", header.c_str());
  std::fflush(file_);
  return true;
}

// The kick, landing and reset times are taken in that order: a landing counts after a kick, a
// reset after a landing, and the first of each wins. A "Normal" state seen before the landing
// therefore does not make Reset() true.
void AutoplayLog::OnEvent(const nlohmann::json& e) {
  const std::string kind = e.value("kind", "");
  const double t = e.value("t", 0.0);
  if (kind == "gold") {
    const long long delta = e.value("delta", 0LL);
    std::string source = e.value("source", "other");
    // Unlisted sources are folded into "other", which is itself not in kSources; EndCycle finds
    // their total by that same test.
    if (std::find(std::begin(kSources), std::end(kSources), source) == std::end(kSources)) source = "other";
    cycle_.gold[source] += delta;
    // A purchase is recognised by gold leaving under the source "upgrade"; levels gained beyond
    // this count are reported as free.
    if (source == "upgrade" && delta < 0) ++cycle_.bought;
    balance_ = e.value("balance", balance_);
    // The first kick or double gold after the landing sets the paid time. Gold from those sources
    // before the landing is still summed but leaves the time unset.
    if ((source == "kick" || source == "double") && cycle_.land_s && !cycle_.paid_s) cycle_.paid_s = t;
  } else if (kind == "kick" && !cycle_.kick_s) {
    cycle_.kick_s = t;
    cycle_.judgement = e.value("evaluation", "");
    cycle_.yaw = e.value("yaw", 0.0);
  } else if (kind == "land" && cycle_.kick_s && !cycle_.land_s) {
    cycle_.land_s = t;
    cycle_.distance = e.value("z", 0.0);
    if (GameController::HasInstance()) cycle_.bounces = GameController::Instance()->curBounceTimes;
  } else if (kind == "state" && e.value("state", "") == "Normal" && cycle_.land_s && !cycle_.reset_s) {
    cycle_.reset_s = t;
  } else if (kind == "unlock" && e.contains("ball")) {
    const int id = e.value("ball", 0);
    // insert reports whether the id was new, so a repeated unlock event adds nothing to the line.
    if (ballsSeen_.insert(id).second) cycle_.unlocks.push_back("ball" + std::to_string(id));
  } else if (kind == "host") {
    const std::string name = e.value("name", "");
    const std::string value = e.value("value", "");
    if (name == "advertShown") {
      cycle_.advertSince = t;
      if (value == "interstitial") ++cycle_.interstitials;
    } else if (name == "advertClosed") {
      // A close with no recorded opening adds no time.
      if (cycle_.advertSince) cycle_.advertSeconds += t - *cycle_.advertSince;
      cycle_.advertSince.reset();
      if (value == "watched") ++cycle_.videos;
    }
  }
}

// Event times are subtracted from this clock below, so both must count from the same start.
int AutoplayLog::EndCycle() {
  ++kicks_;
  const double now = engine::Time::UnscaledTime();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  const std::array<int, 3> levels = view_.Levels();
  const int stars = view_.Stars();
  const int highest = view_.HighestBall();
  // Unlocks the event stream does not carry: characters (by the stars) and arrows (by the ball).
  const std::vector<int> characters = view_.UnlockedCharacters();
  for (int c : characters)
    if (std::find(charactersBefore_.begin(), charactersBefore_.end(), c) == charactersBefore_.end())
      cycle_.unlocks.push_back("character" + std::to_string(c));
  // An arrow is new when its threshold lies above the old highest ball and not above the current
  // one. Going from ball 4 to 6 lists thresholds 5 and 6, but not 4.
  for (int i = 0; i < static_cast<int>(GameDefine::ArrowUnlocks.size()); ++i)
    if (GameDefine::ArrowUnlocks[i] > highestBefore_ && GameDefine::ArrowUnlocks[i] <= highest)
      cycle_.unlocks.push_back("arrow" + std::to_string(i));
  int raised = 0;
  // Drops are clamped to 0 so one stat cannot cancel another's gain. Levels 3, 2, 1 becoming 5, 2,
  // 2 give 3 raised; with 2 bought, 1 was free.
  for (int i = 0; i < 3; ++i) raised += std::max(0, levels[i] - levelsBefore_[i]);
  // An advert still open is split between two lines. Opened at 10 s with the cycle ending at 12 s,
  // it gives 2 s here; closed at 15 s, it gives 3 s to the next line.
  if (cycle_.advertSince) {
    cycle_.advertSeconds += now - *cycle_.advertSince;
    cycle_.advertSince = now;
  }

  long long other = 0;
  for (const auto& [source, amount] : cycle_.gold)
    if (std::find(std::begin(kSources), std::end(kSources), source) == std::end(kSources)) other += amount;
  auto gold = [this](const char* source) {
    auto it = cycle_.gold.find(source);
    return std::to_string(it == cycle_.gold.end() ? 0 : it->second);
  };
  std::string unlocks;
  // Joined by spaces, so the whole list stays in one CSV cell.
  for (const std::string& u : cycle_.unlocks) unlocks += (unlocks.empty() ? "" : " ") + u;
  const std::string cycleSeconds = cycle_.kick_s ? Number(now - *cycle_.kick_s, 3) : std::string();
  const std::string flight =
      cycle_.kick_s && cycle_.land_s ? Number(*cycle_.land_s - *cycle_.kick_s, 3) : std::string();
  const std::vector<std::string> cells = {std::to_string(kicks_),
                                          Number(now, 3),
                                          Number(wall, 3),
                                          Seconds(cycle_.kick_s),
                                          Seconds(cycle_.land_s),
                                          Seconds(cycle_.paid_s),
                                          cycleSeconds,
                                          flight,
                                          Number(cycle_.advertSeconds, 3),
                                          cycle_.judgement,
                                          Number(cycle_.yaw, 4),
                                          Number(cycle_.distance, 2),
                                          std::to_string(cycle_.bounceTaps),
                                          std::to_string(cycle_.bounces),
                                          std::to_string(goldBefore_),
                                          std::to_string(balance_),
                                          gold("kick"),
                                          gold("double"),
                                          gold("pickup"),
                                          gold("mission"),
                                          gold("offline"),
                                          gold("upgrade"),
                                          std::to_string(other),
                                          std::to_string(levels[0]),
                                          std::to_string(levels[1]),
                                          std::to_string(levels[2]),
                                          std::to_string(cycle_.bought),
                                          std::to_string(std::max(0, raised - cycle_.bought)),
                                          std::to_string(highest),
                                          std::to_string(view_.CurrentBall()),
                                          std::to_string(view_.CurrentCharacter()),
                                          std::to_string(view_.CurrentArrow()),
                                          std::to_string(stars - starsBefore_),
                                          std::to_string(stars),
                                          std::to_string(cycle_.videos),
                                          std::to_string(cycle_.interstitials),
                                          unlocks,
                                          Number(cycle_.timeScale, 3)};
  if (file_) {
    std::string line;
    // Cells are written without quotes, so none may contain a comma. The kick number comes first
    // and is never empty, so later empty cells still get their separator.
    for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + cell;
    std::fprintf(file_, "%s\n", line.c_str());
    // Flushed line by line, so finished cycles are not left in the buffer if the run stops
    // abruptly.
    std::fflush(file_);
  }
  engine::EventStream::Emit("autoplay", {{"cycle", kicks_}, {"gold", balance_}});

  goldBefore_ = balance_;
  levelsBefore_ = levels;
  starsBefore_ = stars;
  charactersBefore_ = characters;
  highestBefore_ = highest;
  // The open advert's start, just moved to now, must outlive the clearing of the record; otherwise
  // its close would find no opening and the remaining time would be lost.
  const std::optional<double> advertSince = cycle_.advertSince;
  cycle_ = Cycle{};
  cycle_.advertSince = advertSince;
  return kicks_;
}
