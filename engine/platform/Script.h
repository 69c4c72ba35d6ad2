#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One command of an automation script.
struct ScriptCommand {
  // Frame counts are ints: the longest wait, timeout or frame count a script can ask for.
  static constexpr int kMaxFrames = 2147483647;
  enum class Kind {
    Wait,
    Frames,
    Tap,
    Press,
    Release,
    Click,
    Back,
    FocusLost,
    FocusGained,
    Clock,
    Until,
    Screenshot,
    Drag,
    Quit
  };
  Kind kind = Kind::Wait;
  int line = 0;
  int frames = 0;                    // Wait, Frames; Drag: frames of the move
  bool hasPosition = false;          // Tap
  float x = 240, y = 400;            // Tap, Press, Drag: virtual 480 x 800 coordinates, origin top left
  float x2 = 240, y2 = 400;          // Drag: where the pointer ends
  double seconds = 0;                // Clock
  std::string text;                  // Click: object name; Until: event kind; Screenshot: file
  std::optional<std::string> value;  // Until: the main field's value
  double timeout = 120;              // Until: seconds of frames
};

// Parses the script language of the automation driver, one command a line, '#' starting a
// comment. Errors read "script FILE:LINE: what was wrong".
class Script {
 public:
  // Parses a file; on failure returns nullopt and sets error.
  static std::optional<Script> Load(const std::string& path, std::string* error);
  static std::optional<Script> Parse(const std::string& text, const std::string& name, std::string* error);

  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  // A word of a script as error messages quote it: in single quotes, cut to 80 characters, bytes
  // that would not print as themselves shown as '?'.
  static std::string Quote(const std::string& word);
  // Main field of an event kind, compared by `until KIND VALUE`; "" when the kind has none.
  static const char* MainField(const std::string& kind);

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace engine
