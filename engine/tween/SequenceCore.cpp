/*
 * Builds a sequence's timeline and moves its children along it. A new item must pass the checks,
 * then joins a list sorted by start time and may lengthen the duration; this works only until the
 * sequence has started. In play, each step of the sequence's clock is bent by its easing, then
 * walked over the items in order, or in reverse order when going back, moving the tweens it
 * touches and running the callbacks it crosses. A callback can kill the sequence or send it
 * elsewhere, so the walk checks for that after each item it acts on.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool SequenceCore::CanChange(const char* what) const {
  if (IsActive() && !started_ && Elapsed() <= 0.0) return true;
  Log::Warn(std::string("Sequence: ") + what +
            (IsActive() ? " ignored: the sequence has already started" : " ignored: the sequence was killed"));
  return false;
}

// Null is tested first because the later tests read the tween. An endless tween is refused because
// its place on the timeline needs an end.
bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& tween, const char* what) const {
  const char* problem = nullptr;
  if (!tween)
    problem = "the tween is empty";
  else if (!tween->IsActive())
    problem = "the tween was killed";
  else if (tween.get() == this)
    problem = "a sequence cannot hold itself";
  else if (tween->IsNested())
    problem = "the tween is already in a sequence";
  else if (tween->loops < 0)
    problem = "the tween loops for ever";
  else if (tween->everStarted_ || tween->Elapsed() > 0.0)
    problem = "the tween has already started playing";
  // Climbs through the enclosing sequences to prevent a cycle: if A holds B, adding A to B is
  // refused.
  for (const TweenCore* p = parent_; !problem && p; p = p->parent_)
    if (p == tween.get()) problem = "the tween holds this sequence";
  if (!problem) return true;
  Log::Warn(std::string("Sequence: ") + what + " ignored: " + problem);
  return false;
}

void SequenceCore::Place(Item item) {
  // upper_bound lands after items with an equal start, which keeps ties in the order they were
  // added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double start, const Item& other) { return start < other.start; });
  const double end = item.start + item.span;
  items_.insert(at, std::move(item));
  duration = std::max(duration, static_cast<float>(end));
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
  return Place(duration, tween, "Append");
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
  // Intervals and callbacks leave lastPlaced_ alone: after a tween at 0 and an AppendInterval(1),
  // Join still starts at 0.
  return Place(static_cast<float>(lastPlaced_), tween, "Join");
}

bool SequenceCore::Insert(float atSeconds, const std::shared_ptr<TweenCore>& tween) {
  return Place(atSeconds, tween, "Insert");
}

bool SequenceCore::Place(float atSeconds, const std::shared_ptr<TweenCore>& tween, const char* what) {
  if (!CanChange(what) || !Accepts(tween, what)) return false;
  // Written as a negated test so that NaN is caught too.
  if (!(atSeconds >= 0.0f)) {
    Log::Warn(std::string("Sequence: ") + what + " at a negative time; placed at 0");
    atSeconds = 0.0f;
  }
  tween->parent_ = this;
  tween->playing_ = false;
  Item item;
  item.start = atSeconds;
  // The span is fixed here: a delay of 0.5 and two loops of 1 second take 2.5 seconds.
  item.span = std::max(0.0f, tween->delay) + tween->FullDuration();
  item.tween = tween;
  lastPlaced_ = item.start;
  Place(std::move(item));
  return true;
}

bool SequenceCore::AppendInterval(float seconds) {
  if (!CanChange("AppendInterval")) return false;
  if (!(seconds >= 0.0f)) {
    Log::Warn("Sequence: AppendInterval ignored: the interval is negative");
    return false;
  }
  // No item is stored; the longer duration alone makes the next Append start after the gap.
  duration += seconds;
  return true;
}

bool SequenceCore::PrependInterval(float seconds) {
  if (!CanChange("PrependInterval")) return false;
  if (!(seconds >= 0.0f)) {
    Log::Warn("Sequence: PrependInterval ignored: the interval is negative");
    return false;
  }
  // Shifting all items equally keeps the list sorted.
  for (Item& item : items_) item.start += seconds;
  lastPlaced_ += seconds;
  duration += seconds;
  return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback) {
  return InsertCallback(duration, std::move(callback));
}

bool SequenceCore::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (!CanChange("InsertCallback")) return false;
  if (!callback) {
    Log::Warn("Sequence: InsertCallback ignored: the callback is empty");
    return false;
  }
  Item item;
  item.start = std::max(0.0f, atSeconds);
  item.callback = std::move(callback);
  Place(std::move(item));
  return true;
}

void SequenceCore::MoveChild(Item& item, double local, bool forward, bool play) {
  TweenCore& child = *item.tween;
  if (!child.IsActive()) return;
  const double childDelay = std::max(0.0f, child.delay);
  // Not reached yet, or going back over one never reached: leave it untouched, so it captures
  // its start values when the sequence first gets to it.
  if (!child.started_ && (!forward || local < childDelay)) return;
  // The child's own clock starts after its delay: with a delay of 0.5, local time 0.8 is 0.3 for
  // the child.
  child.MoveTo(local - childDelay, forward, play);
}

void SequenceCore::GotoLocal(double from, double to, bool forward, bool play) {
  // The sequence's own easing bends its clock (linear by default).
  const double d = duration;
  // Negative times pass through unbent, so a callback at 0 can still be crossed from below. With a
  // duration of 4 and InQuad, 1 second becomes 4 * 0.0625 = 0.25.
  auto bend = [&](double t) { return (t < 0.0 || d <= 0.0) ? t : d * Eased(static_cast<float>(t / d)); };
  const double a = bend(from);
  const double b = bend(to);
  const unsigned id = jumpId_;
  auto interrupted = [&] { return jumpId_ != id || !IsActive(); };

  if (forward) {
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      if (item.callback) {
        // Excludes the time left and includes the time reached, so steps 1.9 to 2.0 and 2.0 to 2.1
        // run a callback at 2.0 once.
        if (play && a < item.start && item.start <= b) {
          // Copied: the callback may drop the last reference to what it captured otherwise.
          auto fn = item.callback;
          fn();
          if (interrupted()) return;
        }
        continue;
      }
      if (b < item.start || a >= item.start + item.span) continue;
      MoveChild(item, b - item.start, true, play);
      if (interrupted()) return;
    }
  } else {
    // Walks from last to first, undoing items in the opposite order to the one that played them.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      if (item.callback) {
        if (play && b <= item.start && item.start < a) {
          auto fn = item.callback;
          fn();
          if (interrupted()) return;
        }
        continue;
      }
      if (a <= item.start || b >= item.start + item.span) continue;
      MoveChild(item, b - item.start, false, play);
      if (interrupted()) return;
    }
  }
}

void SequenceCore::OnKilled() {
  for (Item& item : items_) {
    if (item.tween) item.tween->KillSilently();
    item.callback = nullptr;  // never runs again; frees what it captured
  }
}

}  // namespace engine
