#include "engine/platform/Script.h"

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

const char* const kKinds[] = {"analytics", "kick", "land", "gold",  "screen", "state",
                              "unlock",    "log",  "host", "sound", "music"};

bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(word.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

}  // namespace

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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "script " + path + ": cannot open the file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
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
    auto arity = [&](size_t min, size_t max) { return w.size() - 1 >= min && w.size() - 1 <= max; };
    double n = 0;
    if (verb == "wait") {
      if (!arity(1, 1)) return fail("wait takes one number of seconds");
      if (!number(1, n) || n < 0) return fail("bad number of seconds '" + w[1] + "'");
      c.kind = ScriptCommand::Kind::Wait;
      c.frames = static_cast<int>(std::lround(n * 60.0));
    } else if (verb == "frames") {
      if (!arity(1, 1)) return fail("frames takes one whole number");
      if (!number(1, n) || n < 0 || n != std::floor(n)) return fail("bad number of frames '" + w[1] + "'");
      c.kind = ScriptCommand::Kind::Frames;
      c.frames = static_cast<int>(n);
    } else if (verb == "tap" || verb == "press") {
      c.kind = verb == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Press;
      if (verb == "tap" && w.size() == 1) {
        c.hasPosition = false;
      } else {
        if (!arity(2, 2)) return fail(verb + " takes X and Y");
        double x = 0, y = 0;
        if (!number(1, x)) return fail("bad X '" + w[1] + "'");
        if (!number(2, y)) return fail("bad Y '" + w[2] + "'");
        c.hasPosition = true;
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
      }
    } else if (verb == "drag") {
      // A press, a straight move over SECONDS (0.3 by default) and a release: a swipe.
      if (!arity(4, 5)) return fail("drag takes X1 Y1 X2 Y2 and optionally SECONDS");
      double v[4];
      for (size_t i = 0; i < 4; ++i)
        if (!number(i + 1, v[i])) return fail("bad coordinate '" + w[i + 1] + "'");
      double seconds = 0.3;
      if (w.size() == 6 && (!number(5, seconds) || seconds <= 0 || seconds > 60))
        return fail("bad number of seconds '" + w[5] + "'");
      c.kind = ScriptCommand::Kind::Drag;
      c.x = static_cast<float>(v[0]);
      c.y = static_cast<float>(v[1]);
      c.x2 = static_cast<float>(v[2]);
      c.y2 = static_cast<float>(v[3]);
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
      if (!ParseNumber(w[1].substr(w[1][0] == '+' ? 1 : 0), n)) return fail("bad number of seconds '" + w[1] + "'");
      c.kind = ScriptCommand::Kind::Clock;
      c.seconds = n;
    } else if (verb == "until") {
      if (w.size() < 2) return fail("until takes an event kind");
      c.kind = ScriptCommand::Kind::Until;
      c.text = w[1];
      bool known = false;
      for (const char* k : kKinds) known |= c.text == k;
      if (!known) return fail("unknown event kind '" + c.text + "'");
      size_t i = 2;
      if (i < w.size() && w[i] != "timeout") c.value = w[i++];
      if (i < w.size()) {
        if (w[i] != "timeout" || i + 1 >= w.size()) return fail("expected 'timeout SECONDS'");
        if (!number(i + 1, n) || n <= 0) return fail("bad timeout '" + w[i + 1] + "'");
        c.timeout = n;
        i += 2;
      }
      if (i != w.size()) return fail("unexpected '" + w[i] + "'");
      if (c.value && *Script::MainField(c.text) == '\0')
        return fail("events of kind '" + c.text + "' have no main field");
    } else if (verb == "screenshot") {
      if (!arity(1, 1)) return fail("screenshot takes one file name");
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = w[1];
    } else if (verb == "quit") {
      if (!arity(0, 0)) return fail("quit takes no arguments");
      c.kind = ScriptCommand::Kind::Quit;
    } else {
      return fail("unknown command '" + verb + "'");
    }
    script.commands_.push_back(std::move(c));
  }
  return script;
}

}  // namespace engine
