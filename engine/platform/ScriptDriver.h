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

  Script script_;
  std::string name_;
  Runtime& runtime_;
  Hooks hooks_;
  size_t pc_ = 0;
  int waitFrames_ = 0;
  bool pendingRelease_ = false;
  glm::vec2 lastPointer_{240.0f, 400.0f};
  // The `drag` under way: frames of its move done and in all, from and to.
  int dragStep_ = 0;
  int dragFrames_ = 0;
  glm::vec2 dragFrom_{0.0f}, dragTo_{0.0f};
  // The `until` being waited on.
  int untilListener_ = 0;
  bool untilActive_ = false;
  bool untilMatched_ = false;
  long long untilDeadline_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;
  std::string error_;
};

}  // namespace engine
