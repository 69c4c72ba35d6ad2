#pragma once
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// The run's stream of observable events (one JSON object a line, each with "frame", "t" and
// "kind"), for automated runs and tests. Game code emits; the driver writes and waits on it.
class EventStream {
 public:
  // Emits an event of this kind with these fields (an object); "frame", "t" and "kind" are added.
  static void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

  // Writes every event to this file from now on; false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  // Writes what is held, then closes the file.
  static void CloseFile();
  // While held, lines wait in memory until Flush: the game loop flushes after each frame's save,
  // so the file never shows an event the profile does not hold yet.
  static void HoldWrites(bool hold);
  static void Flush();

  // Raised for every event, after it is written.
  static Event<const nlohmann::json&>& OnEvent();
};

}  // namespace engine
