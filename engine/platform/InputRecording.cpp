/*
 * Writes a run's input to a text file, each event stamped with a frame number, and reads such a
 * file back to feed the same events before the same frames. Both sides count alike: the recorder
 * stamps FrameCount() + 1 and BeforeFrame looks up FrameCount() + 1, so BeforeFrame belongs before
 * the frame count advances. The words written by the recorder are the ones Load parses, so a
 * change to the format has to be made on both sides. Destroying the recorder writes the end line,
 * and Load refuses a recording without it.
 */
#include "engine/platform/InputRecording.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"

namespace engine {

// When the file cannot be opened, file_ stays null and no listener is added; ClockMoved and the
// destructor then do nothing. The runtime has to outlive the recorder, whose destructor takes the
// listener off its input.
InputRecorder::InputRecorder(Runtime& runtime, const std::string& path, const RecordingInfo& info) : runtime_(runtime) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return;
  std::fprintf(file_, "# longshot input recording\n");
  if (info.seed) std::fprintf(file_, "seed %u\n", static_cast<unsigned>(*info.seed));
  if (!info.version.empty()) std::fprintf(file_, "version %s\n", info.version.c_str());
  // Seventeen significant digits let a double read back as exactly the same value.
  if (info.clockStart) std::fprintf(file_, "clock-start %.17g\n", *info.clockStart);
  listener_ = runtime_.GetInput().onFeed.Add([this](const InputEvent& e) {
    // Fed events apply at the start of the next frame.
    const long long frame = Time::FrameCount() + 1;
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        std::fprintf(file_, "%lld down %.9g %.9g\n", frame, e.position.x, e.position.y);
        break;
      case InputEvent::Kind::PointerUp:
        std::fprintf(file_, "%lld up %.9g %.9g\n", frame, e.position.x, e.position.y);
        break;
      case InputEvent::Kind::PointerMove:
        std::fprintf(file_, "%lld move %.9g %.9g\n", frame, e.position.x, e.position.y);
        break;
      case InputEvent::Kind::Back: std::fprintf(file_, "%lld back\n", frame); break;
      case InputEvent::Kind::FocusLost: std::fprintf(file_, "%lld focus lost\n", frame); break;
      case InputEvent::Kind::FocusGained: std::fprintf(file_, "%lld focus gained\n", frame); break;
      case InputEvent::Kind::Quit: std::fprintf(file_, "%lld quit\n", frame); break;
    }
  });
}

// The listener goes first, since it writes through file_. The end line holds the plain frame
// count, without the + 1 of events: after 100 frames it reads "end 100", and Finished(100) is then
// true.
InputRecorder::~InputRecorder() {
  if (!file_) return;
  runtime_.GetInput().onFeed.Remove(listener_);
  std::fprintf(file_, "end %lld\n", static_cast<long long>(Time::FrameCount()));
  std::fclose(file_);
}

// Clock moves do not arrive through onFeed, so they have to be reported here, before the frame
// count advances. A move made at count 41 is written for frame 42, in order with the input events
// around it.
void InputRecorder::ClockMoved(double seconds) {
  if (file_) std::fprintf(file_, "%lld clock %.17g\n", static_cast<long long>(Time::FrameCount() + 1), seconds);
}

std::optional<InputReplayer> InputReplayer::Load(const std::string& path, std::string* error) {
  std::error_code ec;
  // A folder can open as a stream on Linux and read as nothing, which would be reported as a
  // missing end line instead of the real cause.
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = "replay " + path + ": is a folder, not a recording";
    return std::nullopt;
  }
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "replay " + path + ": cannot open the file";
    return std::nullopt;
  }
  InputReplayer replayer;
  std::string line;
  int lineNo = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first, verb;
    words >> first;
    auto fail = [&](const std::string& what) {
      if (error) *error = "replay " + path + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    if (first == "end") {
      if (!(words >> replayer.endFrame_) || replayer.endFrame_ < 0) return fail("bad end frame");
      ended = true;
      continue;
    }
    if (first == "seed") {
      unsigned long long seed = 0;
      // Read into 64 bits so that 4294967296 is refused rather than cut to 0; "-1" wraps to a huge
      // value and is refused too.
      if (!(words >> seed) || seed > UINT32_MAX) return fail("bad seed");
      replayer.info_.seed = static_cast<uint32_t>(seed);
      continue;
    }
    if (first == "version") {
      if (!(words >> replayer.info_.version)) return fail("bad version");
      continue;
    }
    if (first == "clock-start") {
      double epoch = 0;
      if (!(words >> epoch) || !std::isfinite(epoch)) return fail("bad clock start");
      replayer.info_.clockStart = epoch;
      continue;
    }
    long long frame = 0;
    try {
      // stoll stops at the first character that is not a digit: "12x" gives 12 with used at 2 of
      // 3, so it is refused. Text without a number, or one too large, throws and ends in the same
      // error.
      size_t used = 0;
      frame = std::stoll(first, &used);
      if (used != first.size()) return fail("bad frame number '" + first + "'");
    } catch (...) {
      return fail("bad frame number '" + first + "'");
    }
    words >> verb;
    Entry entry;
    if (verb == "down" || verb == "up" || verb == "move") {
      entry.event.kind = verb == "down" ? InputEvent::Kind::PointerDown
                         : verb == "up" ? InputEvent::Kind::PointerUp
                                        : InputEvent::Kind::PointerMove;
      if (!(words >> entry.event.position.x >> entry.event.position.y) || !std::isfinite(entry.event.position.x) ||
          !std::isfinite(entry.event.position.y))
        return fail("bad position");
    } else if (verb == "back") {
      entry.event.kind = InputEvent::Kind::Back;
    } else if (verb == "focus") {
      std::string state;
      words >> state;
      if (state != "lost" && state != "gained") return fail("focus takes lost or gained");
      entry.event.kind = state == "lost" ? InputEvent::Kind::FocusLost : InputEvent::Kind::FocusGained;
    } else if (verb == "quit") {
      entry.event.kind = InputEvent::Kind::Quit;
    } else if (verb == "clock") {
      // The range test below asks for "not within" rather than "beyond", so a NaN fails it as
      // well.
      entry.isClock = true;
      // Within what a script may move the clock by: 0001-01-01 to 9999-12-31.
      if (!(words >> entry.seconds) || !(std::abs(entry.seconds) <= 253402300799.0)) return fail("bad clock seconds");
    } else {
      return fail("unknown event '" + verb + "'");
    }
    // Entries of one frame keep their order in the file; the frames themselves may come in any
    // order.
    replayer.byFrame_[frame].push_back(entry);
  }
  // Without this check endFrame_ would stay 0 and Finished would be true from the start.
  if (!ended) {
    if (error) *error = "replay " + path + ": the recording has no end line (was the run cut short?)";
    return std::nullopt;
  }
  return replayer;
}

// Entries are not removed once fed, so a second call at the same frame count would feed them
// again.
void InputReplayer::BeforeFrame(Runtime& runtime) {
  auto it = byFrame_.find(Time::FrameCount() + 1);
  if (it == byFrame_.end()) return;
  for (const Entry& entry : it->second) {
    if (entry.isClock)
      Clock::Advance(entry.seconds);
    else
      runtime.GetInput().Feed(entry.event);
  }
}

}  // namespace engine
