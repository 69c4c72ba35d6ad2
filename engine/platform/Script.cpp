/*
 * Turns script text into a list of checked commands, one for each line that is not blank or just a
 * comment. Load reads a whole file and hands its text to Parse, which splits each line into words,
 * picks the command by the first and checks the rest. The first error ends the parse with a
 * message naming the script and line, and no partial script is returned. Lengths of wait and drag
 * become frames at 60 a second, while the timeout of until stays in seconds.
 */
#include "engine/platform/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// A frame count is an int: a wait, a timeout or a frame count beyond this cannot be represented.
constexpr double kMaxFrames = ScriptCommand::kMaxFrames;
constexpr double kMaxSeconds = ScriptCommand::kMaxFrames / 60;  // whole seconds, about 414 days
// A clock move further than this leaves every calendar the game can show.
constexpr double kMaxClockMove = 253402300799.0;  // 0001-01-01 to 9999-12-31, in seconds
// Taps and presses within this of the virtual screen; anything further is a typing error.
constexpr double kMaxCoordinate = 100000.0;
constexpr size_t kMaxQuoted = 80;

// The event kinds that until accepts. A new kind goes here and, if a script may wait for a value
// of it, in MainField too; "land" has no main field.
const char* const kKinds[] = {"analytics", "kick", "land", "gold",  "screen", "state",
                              "unlock",    "log",  "host", "sound", "music"};

// True only when the whole word is one finite number. "1.5x" leaves end at the x, "1e999" sets
// errno and "inf" is not finite, so all three fail. The empty word needs its own test: strtod
// would give 0 with end at the terminator, and a bare "clock +" would pass as 0.
bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(word.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

}  // namespace

// Makes a script's word fit for an error message: control characters become '?', and a word over
// 80 bytes is cut and ends in "...". If a three-byte character fills bytes 78 to 80, the cut moves
// back from 80 to 78 and the character is left out whole.
std::string Script::Quote(const std::string& word) {
  // Cut on a character boundary: a UTF-8 continuation byte is never the first one left out.
  size_t cut = std::min(word.size(), kMaxQuoted);
  while (cut > 0 && cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
  std::string shown;
  for (size_t i = 0; i < cut; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    shown += c < 32 || c == 127 ? '?' : static_cast<char>(c);
  }
  if (cut < word.size()) shown += "...";
  return "'" + shown + "'";
}

namespace {

// Twelve digits print the clock limit in full as 253402300799; the default six would give
// 2.53402e+11.
std::string Number(double value) {
  std::ostringstream text;
  text.precision(12);
  text << value;
  return text.str();
}

// Splits on whitespace of any length. A carriage return counts as whitespace, so files with
// Windows line ends parse the same although Load opens them in binary.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

}  // namespace

// The field of an event that the value of until refers to. A kind without one gives "", not null,
// so callers can test the first character.
const char* Script::MainField(const std::string& kind) {
  if (kind == "analytics") return "title";
  if (kind == "kick") return "evaluation";
  if (kind == "gold") return "source";
  if (kind == "screen") return "name";
  if (kind == "state") return "state";
  if (kind == "unlock") return "ball";
  if (kind == "log") return "level";
  if (kind == "host") return "name";
  if (kind == "sound") return "name";
  if (kind == "music") return "on";
  return "";
}

std::optional<Script> Script::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "script " + path + ": " + what;
    return std::nullopt;
  };
  std::error_code ec;
  // A folder opens as a stream on Linux and reads as nothing: it would run as an empty script.
  if (std::filesystem::is_directory(path, ec)) return fail("is a folder, not a script file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return fail("cannot read the file");
  return Parse(text.str(), path, error);
}

std::optional<Script> Script::Parse(const std::string& text, const std::string& name, std::string* error) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = "script " + name + ":" + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // A '#' starts a comment anywhere in the line, even inside a word, so no name or value can
    // contain one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::vector<std::string> w = Words(raw);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    const std::string& verb = w[0];
    auto number = [&](size_t index, double& out) -> bool {
      if (index >= w.size()) return false;
      return ParseNumber(w[index], out);
    };
    // Counts the arguments without the verb. The subtraction cannot wrap, since blank lines were
    // skipped above.
    auto arity = [&](size_t min, size_t max) { return w.size() - 1 >= min && w.size() - 1 <= max; };
    double n = 0;
    if (verb == "wait") {
      if (!arity(1, 1)) return fail("wait takes one number of seconds");
      if (!number(1, n) || n < 0) return fail("bad number of seconds " + Quote(w[1]));
      if (n > kMaxSeconds)
        return fail("wait " + Quote(w[1]) + " is longer than the longest wait, " + Number(kMaxSeconds) + " seconds");
      c.kind = ScriptCommand::Kind::Wait;
      // Rounds to the nearest frame: 0.5 seconds gives 30 frames, and 0.008 gives 0. The limit
      // keeps the value within what the int can hold.
      c.frames = static_cast<int>(std::min(std::round(n * 60.0), kMaxFrames));
    } else if (verb == "frames") {
      if (!arity(1, 1)) return fail("frames takes one whole number");
      // Whole is judged by value, not spelling: "1e3" and "12.0" pass, "1.5" does not.
      if (!number(1, n) || n < 0 || n != std::floor(n)) return fail("bad number of frames " + Quote(w[1]));
      if (n > kMaxFrames) return fail("frames " + Quote(w[1]) + " is more than " + Number(kMaxFrames) + " frames");
      c.kind = ScriptCommand::Kind::Frames;
      c.frames = static_cast<int>(n);
    } else if (verb == "tap" || verb == "press") {
      c.kind = verb == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Press;
      // Only tap may leave out its position; press needs X and Y.
      if (verb == "tap" && w.size() == 1) {
        c.hasPosition = false;
      } else {
        if (!arity(2, 2)) return fail(verb + " takes X and Y");
        double x = 0, y = 0;
        if (!number(1, x) || std::abs(x) > kMaxCoordinate) return fail("bad X " + Quote(w[1]));
        if (!number(2, y) || std::abs(y) > kMaxCoordinate) return fail("bad Y " + Quote(w[2]));
        c.hasPosition = true;
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
      }
    } else if (verb == "drag") {
      // A press, a straight move over SECONDS (0.3 by default) and a release: a swipe.
      if (!arity(4, 5)) return fail("drag takes X1 Y1 X2 Y2 and optionally SECONDS");
      double v[4];
      for (size_t i = 0; i < 4; ++i)
        if (!number(i + 1, v[i]) || std::abs(v[i]) > kMaxCoordinate) return fail("bad coordinate " + Quote(w[i + 1]));
      double seconds = 0.3;
      if (w.size() == 6 && (!number(5, seconds) || seconds <= 0 || seconds > 60))
        return fail("bad number of seconds " + Quote(w[5]));
      c.kind = ScriptCommand::Kind::Drag;
      c.x = static_cast<float>(v[0]);
      c.y = static_cast<float>(v[1]);
      c.x2 = static_cast<float>(v[2]);
      c.y2 = static_cast<float>(v[3]);
      // The default 0.3 seconds gives 18 frames. A very short drag such as 0.001 rounds to 0 and
      // is raised to 1, so the move lasts at least one frame.
      c.frames = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    } else if (verb == "release") {
      if (!arity(0, 0)) return fail("release takes no arguments");
      c.kind = ScriptCommand::Kind::Release;
    } else if (verb == "click") {
      if (!arity(1, 1)) return fail("click takes one object name");
      c.kind = ScriptCommand::Kind::Click;
      c.text = w[1];
    } else if (verb == "back") {
      if (!arity(0, 0)) return fail("back takes no arguments");
      c.kind = ScriptCommand::Kind::Back;
    } else if (verb == "focus") {
      if (!arity(1, 1) || (w[1] != "lost" && w[1] != "gained")) return fail("focus takes 'lost' or 'gained'");
      c.kind = w[1] == "lost" ? ScriptCommand::Kind::FocusLost : ScriptCommand::Kind::FocusGained;
    } else if (verb == "clock") {
      if (!arity(1, 1) || (w[1][0] != '+' && w[1][0] != '-')) return fail("clock takes +SECONDS");
      // Drops a leading '+' but keeps '-', so "+60" gives 60 and "-60" gives -60. The sign is
      // required: a plain "60" is refused above.
      if (!ParseNumber(w[1].substr(w[1][0] == '+' ? 1 : 0), n)) return fail("bad number of seconds " + Quote(w[1]));
      if (std::abs(n) > kMaxClockMove)
        return fail("clock " + Quote(w[1]) + " moves further than " + Number(kMaxClockMove) + " seconds");
      c.kind = ScriptCommand::Kind::Clock;
      c.seconds = n;
    } else if (verb == "until") {
      if (w.size() < 2) return fail("until takes an event kind");
      c.kind = ScriptCommand::Kind::Until;
      c.text = w[1];
      bool known = false;
      for (const char* k : kKinds) known |= c.text == k;
      if (!known) return fail("unknown event kind " + Quote(c.text));
      // i is the next unread word. In "until kick goal timeout 5" the value "goal" moves it to 3,
      // and the timeout pair moves it to 5, the end of the line. As the word "timeout" always
      // opens the pair, it cannot itself be the value.
      size_t i = 2;
      if (i < w.size() && w[i] != "timeout") c.value = w[i++];
      if (i < w.size()) {
        if (w[i] != "timeout" || i + 1 >= w.size()) return fail("expected 'timeout SECONDS'");
        if (!number(i + 1, n) || n <= 0) return fail("bad timeout " + Quote(w[i + 1]));
        if (n > kMaxSeconds)
          return fail("timeout " + Quote(w[i + 1]) + " is longer than the longest wait, " + Number(kMaxSeconds) +
                      " seconds");
        c.timeout = n;
        i += 2;
      }
      // Catches words after a complete timeout, as in "until kick timeout 5 goal".
      if (i != w.size()) return fail("unexpected " + Quote(w[i]));
      // A value needs a field to be compared with, so "until land" is accepted but "until land 5"
      // is not.
      if (c.value && *Script::MainField(c.text) == '\0')
        return fail("events of kind " + Quote(c.text) + " have no main field");
    } else if (verb == "screenshot") {
      if (!arity(1, 1)) return fail("screenshot takes one file name");
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = w[1];
    } else if (verb == "quit") {
      if (!arity(0, 0)) return fail("quit takes no arguments");
      c.kind = ScriptCommand::Kind::Quit;
    } else {
      return fail("unknown command " + Quote(verb));
    }
    // Reached only when the whole line has passed its checks.
    script.commands_.push_back(std::move(c));
  }
  // Text without commands gives an empty script, not an error.
  return script;
}

}  // namespace engine
