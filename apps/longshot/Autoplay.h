#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "apps/longshot/AutoplayLog.h"
#include "apps/longshot/AutoplayPolicy.h"
#include "apps/longshot/AutoplayView.h"

namespace engine {
class Runtime;
}

// The autoplay bot: plays the game as a person would, through the input a finger gives. Before
// every frame it looks at the screen (AutoplayView) and either waits or feeds a tap: the kick
// when the arrow comes round (with the policy's timing), taps in the air to bounce the ball, and
// taps on interface objects by name at the script driver's click points (the result dialog, the
// upgrade panel, the tutorial, the mission screen, the rating prompt's close button) and on the
// close control of an advert. It
// waits a reaction time before it acts on anything new. Every kick cycle adds a line to its table
// (AutoplayLog).
class Autoplay {
 public:
  struct Settings {
    AutoplayPolicy policy;
    uint32_t seed = 1;
    long long kicks = -1;  // stop after this many kick cycles; -1: play on
    std::string table;     // the CSV file
  };

  Autoplay(Settings settings, engine::Runtime& runtime);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Opens the table; false with `error` set when it cannot be written.
  bool Open(std::string* error);
  // Looks at the screen and feeds this frame's input; call before every frame.
  void BeforeFrame();
  bool Finished() const { return finished_; }
  // 0: the kicks were played; 3: the bot found nothing it could do for too long (see Error()).
  int ExitCode() const { return exitCode_; }
  const std::string& Error() const { return error_; }

  // Longest the bot goes without a kick cycle ending before it gives up, in seconds on screen.
  static constexpr double kStallSeconds = 300.0;

 private:
  void Decide();
  void DecideAdvert(const AutoplayView::Advert& advert);
  void DecideRun();
  void DecideGuide();
  void DecideNormal();
  bool DecideMissions();
  bool DecideUpgrade();
  // What a pick habit (characters, arrows) has tried, and when it asked for its screen.
  struct Pick {
    std::set<int> tried;
    std::optional<double> openedAt;
  };
  bool DecidePick(bool habit, std::optional<int> fresh, const std::string& what, Pick& pick);
  // Follows the arrow and taps at this kick's chosen moment.
  void DecideKick();
  void Tap(glm::vec2 virtualPos, const std::string& what);
  // Taps the object of that name when a tap reaches it; false when it is not there.
  bool Click(const std::string& name);
  // Waits a reaction time before acting on `what` the first time it is seen; true once acted.
  bool Ready(const std::string& what);
  void Pause(double seconds);
  void Fail(const std::string& what);
  void EndCycleIfDone();

  Settings settings_;
  engine::Runtime& runtime_;
  AutoplayView view_;
  AutoplayRandom random_;
  std::unique_ptr<AutoplayLog> log_;

  bool pendingRelease_ = false;
  glm::vec2 lastPointer_{AutoplayView::kKickPoint};
  double now_ = 0.0;  // seconds on screen since the start
  double waitUntil_ = 0.0;
  // What the bot is reacting to and how many frames it still looks before acting.
  std::string seeing_;
  double reactUntil_ = 0.0;

  // The arrow, followed over the frames: its phase counted on across cycles.
  std::optional<double> lastPhase_;
  double unwrapped_ = 0.0;
  double lastStep_ = 1.0 / 60.0;  // how far the arrow moved in the last frame
  std::optional<double> kickAt_;  // unwrapped phase of the planned tap

  // This kick's bouncing.
  bool bounceThisKick_ = false;
  int bounceTaps_ = 0;
  double lastBounceAt_ = -1.0e9;
  double bounceAt_ = 0.2;

  double lastCycleAt_ = 0.0;
  std::optional<double> resetAt_;  // when the game went back to Normal after this cycle's landing
  int upgradeTurn_ = 0;
  // Upgrades tried in this cycle that did not take (the panel refused them): not tried again.
  std::set<int> refused_;
  int upgradeTries_ = 0;
  bool missionsVisited_ = false;
  Pick characterPick_;
  Pick arrowPick_;
  std::optional<double> missionOpenedAt_;
  bool dialogDone_ = false;

  bool finished_ = false;
  int exitCode_ = 0;
  std::string error_;
};
