#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// Name of a level as the event stream writes it: "debug", "info", "warn", "error".
const char* LogLevelName(LogLevel level);

// The engine's log. Lines go to spdlog (console, and a file once OpenFile is called) and to every
// listener, so tests and the event stream can read exactly what the game wrote.
class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warn(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Adds a listener; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Also writes every line to this file (the game's log in its data folder).
  static bool OpenFile(const std::string& path);
  // Lines below this level are not printed to the console (listeners still get them).
  static void SetConsoleLevel(LogLevel level);
};

// Captures log lines while alive; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // Number of captured lines whose text contains the fragment.
  int Count(std::string_view fragment) const;
  bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace engine
