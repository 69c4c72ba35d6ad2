#pragma once
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/Script.h"

namespace engine {

class Runtime;

// Plays an automation script against a runtime: before each frame it feeds the input the script
// asks for, waits frames, waits for events, and says when the run is over.
//
// Commands take effect in the order written, whatever frame each lands in:
// - input (tap, press, release, drag, click, back, focus) reaches the game with the next frame, so the
//   command after it runs only once that frame has run: a clock move, a screenshot, a click's
//   lookup, the next input and the end of the script all come after the game has seen it;
// - an `until` sees the events raised since the command before it began (waits and screenshots
//   in between do not count as that command), so `tap` then `until kick` sees the kick the tap
//   made; after another `until`, it sees the events that came after that one's match.
class ScriptDriver {
 public:
  struct Hooks {
    // Centre of the first active interface object of that name, in virtual coordinates.
    std::function<std::optional<glm::vec2>(const std::string&)> findClickPoint;
    // Saves the last rendered frame; false when it could not.
    std::function<bool(const std::string&)> screenshot;
    // Told of every clock move, for recording.
    std::function<void(double)> clockMoved;
  };

  ScriptDriver(Script script, std::string name, Runtime& runtime, Hooks hooks);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Runs the script up to its next wait; call before every frame.
  void BeforeFrame();
  bool Finished() const { return finished_; }
  // 0: the script ran to its end or quit; 3: an expectation failed (until timed out, click found
  // nothing); see Error().
  int ExitCode() const { return exitCode_; }
  const std::string& Error() const { return error_; }

 private:
  void Fail(const ScriptCommand& c, const std::string& what);
  void FeedPointer(int kind, glm::vec2 virtualPos);
  // The `until` that comes next from command `from` on, past waits and screenshots, if any.
  size_t NextUntil(size_t from) const;

  Script script_;
  std::string name_;
  Runtime& runtime_;
  Hooks hooks_;
  size_t pc_ = 0;
  int waitFrames_ = 0;
  bool pendingRelease_ = false;
  glm::vec2 lastPointer_{240.0f, 400.0f};
  // The `until` being watched for (from the start of the command before it), the last one that
  // matched, and the one being waited on.
  static constexpr size_t kNone = static_cast<size_t>(-1);
  int listener_ = 0;
  size_t watched_ = kNone;
  size_t lastMatched_ = kNone;
  // The `drag` under way: frames of its move done and in all, from and to.
  int dragStep_ = 0;
  int dragFrames_ = 0;
  glm::vec2 dragFrom_{0.0f}, dragTo_{0.0f};
  bool untilActive_ = false;
  long long untilDeadline_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;
  std::string error_;
};

}  // namespace engine
