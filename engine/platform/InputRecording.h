#pragma once
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class Runtime;

// Writes every input event of a run with the frame that applies it, and clock moves, so a replay
// reaches the same state. One event a line: "FRAME down X Y", "FRAME up X Y", "FRAME move X Y",
// "FRAME back", "FRAME focus lost|gained", "FRAME quit", "FRAME clock SECONDS"; "end FRAME" last.
class InputRecorder {
 public:
  InputRecorder(Runtime& runtime, const std::string& path);
  ~InputRecorder();
  bool IsOpen() const { return file_ != nullptr; }
  void ClockMoved(double seconds);

 private:
  Runtime& runtime_;
  std::FILE* file_ = nullptr;
  int listener_ = 0;
};

// Plays a recording back: before each frame it feeds what was recorded for that frame.
class InputReplayer {
 public:
  static std::optional<InputReplayer> Load(const std::string& path, std::string* error);
  void BeforeFrame(Runtime& runtime);
  bool Finished(long long frameCount) const { return frameCount >= endFrame_; }

 private:
  struct Entry {
    bool isClock = false;
    InputEvent event;
    double seconds = 0;
  };
  std::map<long long, std::vector<Entry>> byFrame_;
  long long endFrame_ = 0;
};

}  // namespace engine
