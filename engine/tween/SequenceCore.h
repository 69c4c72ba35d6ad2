#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// The timeline of a sequence: tweens and callbacks placed at times, played as one tween. Children
// are driven only by their sequence; their own delay counts as part of their place in it.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  // Each returns false (with a log line naming the problem) when the item cannot be added.
  bool Append(const std::shared_ptr<TweenCore>& tween);
  bool Join(const std::shared_ptr<TweenCore>& tween);
  bool Insert(float atSeconds, const std::shared_ptr<TweenCore>& tween);
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  bool AppendCallback(std::function<void()> callback);
  bool InsertCallback(float atSeconds, std::function<void()> callback);

  int ItemCount() const { return static_cast<int>(items_.size()); }

 protected:
  void GotoLocal(double from, double to, bool forward, bool play) override;
  void OnKilled() override;

 private:
  struct Item {
    double start = 0.0;
    double span = 0.0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };
  bool CanChange(const char* what) const;
  bool Accepts(const std::shared_ptr<TweenCore>& tween, const char* what) const;
  void Place(Item item);
  bool Place(float atSeconds, const std::shared_ptr<TweenCore>& tween, const char* what);
  void MoveChild(Item& item, double local, bool forward, bool play);

  std::vector<Item> items_;  // sorted by start time, ties in the order added
  double lastPlaced_ = 0.0;  // start of the last tween appended or inserted, for Join
};

}  // namespace engine
