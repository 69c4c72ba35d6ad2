#pragma once
#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// One field value of an event: a flag, a whole number, a real number or a text.
class EventValue {
 public:
  using Storage = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;

  EventValue(bool value) : value_(value) {}
  template <std::signed_integral T>
  EventValue(T value) : value_(static_cast<std::int64_t>(value)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) EventValue(T value) : value_(static_cast<std::uint64_t>(value)) {}
  template <std::floating_point T>
  EventValue(T value) : value_(static_cast<double>(value)) {}
  EventValue(const char* value) : value_(std::string(value)) {}
  EventValue(std::string_view value) : value_(std::string(value)) {}
  EventValue(std::string value) : value_(std::move(value)) {}

  const Storage& Get() const { return value_; }

 private:
  Storage value_;
};

// The fields of one event, written as {{"name", value}, ...}; a later field of the same name
// replaces an earlier one.
class EventFields {
 public:
  using Field = std::pair<std::string, EventValue>;

  EventFields() = default;
  EventFields(std::initializer_list<Field> fields) : fields_(fields) {}

  void Set(std::string name, EventValue value) { fields_.emplace_back(std::move(name), std::move(value)); }
  const std::vector<Field>& Items() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

// The run's stream of observable events (one JSON object a line, each with "frame", "t" and
// "kind"), for automated runs and tests. Game code emits; the driver writes and waits on it.
// Listeners get each event as a JSON object and include <nlohmann/json.hpp> to read it.
class EventStream {
 public:
  // Emits an event of this kind with these fields; "frame", "t" and "kind" are added.
  static void Emit(std::string_view kind, const EventFields& fields = {});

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
