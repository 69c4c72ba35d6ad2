/*
 * Builds one JSON object per event, writes it as a line if a file is open, then hands it to the
 * listeners, which run with or without a file. The file and the held text are shared by the whole
 * process.
 */
#include "engine/core/EventStream.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::FILE* file = nullptr;
// Lines written since the last Flush, while writes are held.
bool holding = false;
std::string held;

void WriteLine(const std::string& text) {
  if (holding) {
    held += text;
    held += '\n';
    return;
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}
}  // namespace

Event<const nlohmann::json&>& EventStream::OnEvent() {
  static Event<const nlohmann::json&> event;
  return event;
}

void EventStream::Emit(std::string_view kind, const EventFields& fields) {
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = Time::FrameCount();
  line["t"] = Time::UnscaledTime();
  line["kind"] = kind;
  // Set after the three standard keys, so a field with one of their names replaces it.
  for (const EventFields::Field& field : fields.Items())
    std::visit([&line, &field](const auto& v) { line[field.first] = v; }, field.second.Get());
  if (file) {
    // Invalid UTF-8 is replaced; the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    WriteLine(text);
  }
  OnEvent().Invoke(line);
}

bool EventStream::OpenFile(const std::string& path) {
  CloseFile();
  file = std::fopen(path.c_str(), "w");
  return file != nullptr;
}

void EventStream::HoldWrites(bool hold) {
  // Held lines must go out before direct writing resumes, or later events would precede them.
  if (!hold) Flush();
  holding = hold;
}

void EventStream::Flush() {
  if (!file || held.empty()) return;
  std::fwrite(held.data(), 1, held.size(), file);
  std::fflush(file);
  held.clear();
}

void EventStream::CloseFile() {
  Flush();
  held.clear();
  if (file) std::fclose(file);
  file = nullptr;
}

}  // namespace engine
