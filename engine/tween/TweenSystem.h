#pragma once
#include <memory>
#include <vector>

#include "engine/scene/RuntimeSystem.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Runtime;

// Advances every tween of a runtime once a frame, after LateUpdate: scaled tweens by the frame's
// delta time, unscaled ones by real time. Tweens whose linked object is destroyed are dropped
// silently. The first tween made in a runtime adds this system to it.
class TweenSystem final : public RuntimeSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;

  // The runtime's tween system, added to it if it has none yet.
  static TweenSystem& Of(Runtime& runtime);

  void LateFrame(float deltaTime, float unscaledDeltaTime) override;

  // Takes a new top-level tween. Tweens added while the system is stepping start next frame.
  void Add(std::shared_ptr<TweenCore> tween);
  // Kills every tween linked to `target` (completing them first if asked); returns how many.
  int Kill(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object* target) const;
  // Live top-level tweens (playing, paused or kept after completion).
  int ActiveCount() const;
  int PlayingCount() const;

 private:
  void Compact();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
  std::vector<std::shared_ptr<TweenCore>> incoming_;
  bool stepping_ = false;
};

}  // namespace engine
