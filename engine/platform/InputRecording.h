#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class Runtime;

// What a run was started with, beside its input: a replay needs the same to reach the same state.
struct RecordingInfo {
  std::optional<uint32_t> seed;      // --seed
  std::string version;               // the game's version
  std::optional<double> clockStart;  // --clock, when the clock was pinned
};

// Writes every input event of a run with the frame that applies it, and clock moves, so a replay
// reaches the same state. The recording opens with "seed N", "version TEXT" and, for a pinned
// clock, "clock-start EPOCH"; then one event a line: "FRAME down X Y", "FRAME up X Y",
// "FRAME move X Y", "FRAME back", "FRAME focus lost|gained", "FRAME quit", "FRAME clock SECONDS";
// "end FRAME" last.
class InputRecorder {
 public:
  InputRecorder(Runtime& runtime, const std::string& path, const RecordingInfo& info);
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
  // What the run was started with; recordings of earlier versions hold no seed or version.
  const RecordingInfo& Info() const { return info_; }
  void BeforeFrame(Runtime& runtime);
  bool Finished(long long frameCount) const { return frameCount >= endFrame_; }

 private:
  struct Entry {
    bool isClock = false;
    InputEvent event;
    double seconds = 0;
  };
  RecordingInfo info_;
  std::map<long long, std::vector<Entry>> byFrame_;
  long long endFrame_ = 0;
};

}  // namespace engine
