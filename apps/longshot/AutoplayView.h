#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/shared/GameState.h"

namespace engine {
class Runtime;
}

// What the autoplay bot sees of the game: what a player reads off the screen (which buttons are
// there, the arrow, the ball, the gold and prices, the badges), read without changing anything.
// The bot acts only through input events; nothing here calls the game to do something.
class AutoplayView {
 public:
  // The point in virtual coordinates where a kick tap goes: the middle of the screen.
  static constexpr glm::vec2 kKickPoint{240.0f, 400.0f};

  explicit AutoplayView(engine::Runtime& runtime);

  // Where a tap clicks the interface object of that name: the script driver's click point, when a
  // tap there reaches that object (nothing covers it and it takes taps); else nothing.
  std::optional<glm::vec2> Clickable(std::string_view name) const;
  // True when a tap at the kick point lands on no control (nothing covers the road).
  bool KickPointFree() const;

  GameState State() const;

  // A host advert covering the game, with its skip or close control.
  struct Advert {
    bool showing = false;
    bool video = false;
    bool closable = false;    // the control takes a tap now
    glm::vec2 control{0.0f};  // its centre, virtual coordinates
  };
  Advert CurrentAdvert() const;

  // The sweeping arrow: seconds into its two-second cycle of the yaw now shown (a tap now freezes
  // that yaw).
  struct Arrow {
    bool sweeping = false;
    double phase = 0.0;
    double cycle = 2.0;
  };
  Arrow ArrowState() const;
  // The phases of a cycle at which the arrow points straight down the road.
  std::vector<double> ArrowCentres() const;

  // The ball in the air after a kick: whether a tap bounces it, and how long until it comes down
  // to the road at its present speed (game seconds; nothing while it rises out of reach).
  struct Flight {
    bool canBounce = false;
    int bouncesLeft = 0;
    std::optional<double> secondsToGround;
    float timeScale = 1.0f;
  };
  Flight BallFlight() const;

  long long Gold() const;
  std::array<int, 3> Levels() const;
  // The next level's price of each upgrade.
  std::array<long long, 3> Prices() const;
  // The upgrade page the panel shows (0 strength, 1 speed, 2 bounciness), -1 when none.
  int OpenUpgradePage() const;
  // The upgrade offered for a video (its button shows the video icon), -1 when none.
  int OfferedUpgrade() const;
  bool VideoReady() const;

  // The mission types whose next tier can be claimed (the mission badge).
  std::vector<int> ClaimableMissions() const;
  // Display index (0-based) of a character unlocked and not yet taken, if any.
  std::optional<int> NewCharacter() const;
  // Index of the highest arrow skin unlocked and not yet seen, if any.
  std::optional<int> NewArrow() const;
  int HighestBall() const;
  int CurrentBall() const;
  int CurrentCharacter() const;
  int CurrentArrow() const;
  int Stars() const;
  // Characters unlocked so far (taken or not), by display index.
  std::vector<int> UnlockedCharacters() const;

 private:
  engine::Runtime& runtime_;
  mutable std::vector<double> centres_;
};
