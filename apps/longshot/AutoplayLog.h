#pragma once
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class AutoplayView;

// The autoplay bot's record of the run: one CSV line for every kick cycle, made from the run's
// event stream (the kick, its landing, the gold and where it came from, unlocks, adverts) and from
// the profile at the end of the cycle (levels, ball, character, arrow, stars).
//
// A line covers everything from the end of the previous cycle to the end of this one: the
// upgrades bought and the missions claimed before the kick, the kick, its flight and reward, and
// the unlocks and dialogs after it. So gold_before plus every gold column is gold_after.
class AutoplayLog {
 public:
  // The columns, in order.
  static const std::vector<std::string>& Columns();

  AutoplayLog(const AutoplayView& view, long long goldAtStart);
  ~AutoplayLog();
  AutoplayLog(const AutoplayLog&) = delete;
  AutoplayLog& operator=(const AutoplayLog&) = delete;

  // Opens the file and writes the header; false with `error` set when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  // True once this cycle's ball has landed (its line can be written when the game is ready for
  // the next kick).
  bool Landed() const { return cycle_.land_s.has_value(); }
  bool Kicked() const { return cycle_.kick_s.has_value(); }
  // True once the game went back to Normal after this cycle's landing.
  bool Reset() const { return cycle_.reset_s.has_value(); }
  // Bounce taps the bot made in this cycle.
  void CountBounceTap() { ++cycle_.bounceTaps; }
  // The game's time scale this frame. The line keeps the cycle's farthest from 1: a long flight
  // runs faster, a short one slightly slowed.
  void SampleTimeScale(float scale) {
    if (std::fabs(scale - 1.0) > std::fabs(cycle_.timeScale - 1.0)) cycle_.timeScale = scale;
  }
  // Writes the cycle's line and starts the next cycle. Returns the kick number written.
  int EndCycle();
  int Kicks() const { return kicks_; }

 private:
  struct Cycle {
    std::optional<double> kick_s, land_s, reset_s, paid_s;
    std::string judgement;
    double yaw = 0.0;
    double distance = 0.0;
    int bounces = 0;
    int bounceTaps = 0;
    std::map<std::string, long long> gold;  // by source
    int bought = 0;
    int videos = 0;
    int interstitials = 0;
    double advertSeconds = 0.0;
    std::optional<double> advertSince;
    double timeScale = 1.0;
    std::vector<std::string> unlocks;
  };
  void OnEvent(const nlohmann::json& e);

  const AutoplayView& view_;
  std::FILE* file_ = nullptr;
  int listener_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
  int kicks_ = 0;
  long long balance_ = 0;
  long long goldBefore_ = 0;
  std::array<int, 3> levelsBefore_{};
  int starsBefore_ = 0;
  std::set<int> ballsSeen_;
  std::vector<int> charactersBefore_;
  int highestBefore_ = 0;
  Cycle cycle_;
};
