/*
 * Sends each line to the console logger, to the file logger if one is open, and to the registered
 * listeners. One lazily built state, guarded by its mutex, holds the loggers and the listener
 * list. The level filters sit on the spdlog loggers, so listeners receive lines that the console
 * drops. LogCapture is simply a listener whose registration lasts as long as the object.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
};

LogState& State() {
  static LogState state;
  // Created on the first call only: spdlog registers the logger by name and throws if that name is
  // taken.
  if (!state.console) {
    state.console = spdlog::stderr_color_mt("longshot");
    state.console->set_pattern("[%l] %v");
    state.console->set_level(spdlog::level::warn);
  }
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Debug(std::string_view text) {
  Write(LogLevel::Debug, text);
}
void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warn(std::string_view text) {
  Write(LogLevel::Warn, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

// Copies the listeners under the lock and calls them after releasing it. The mutex is not
// recursive, so a listener that logs, or adds or removes listeners, would otherwise deadlock. A
// listener removed during the calls still gets this line.
void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(state.mutex);
    // The text is passed as an argument, so braces in it are not read as format fields.
    state.console->log(ToSpd(level), "{}", text);
    if (state.file) state.file->log(ToSpd(level), "{}", text);
    listeners.reserve(state.listeners.size());
    for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
  }
  for (auto& listener : listeners) listener(level, text);
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

// Empties an existing file. The new logger is complete before it replaces the old one, so a failed
// open leaves the earlier file in use.
bool Log::OpenFile(const std::string& path) {
  LogState& state = State();
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    auto logger = std::make_shared<spdlog::logger>("longshot-file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->set_level(spdlog::level::debug);
    // Debug lines may stay buffered until a line of info or above flushes them.
    logger->flush_on(spdlog::level::info);
    std::lock_guard lock(state.mutex);
    state.file = logger;
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.console->set_level(ToSpd(level));
}

// The listener holds this, which is why the class cannot be copied. The text is copied because the
// view need not outlive the call.
LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
  Log::RemoveListener(id_);
}

// Counts lines, not occurrences: a line holding the fragment twice counts once.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(
      lines_.begin(), lines_.end(), [&](const Line& line) { return line.text.find(fragment) != std::string::npos; }));
}

}  // namespace engine
