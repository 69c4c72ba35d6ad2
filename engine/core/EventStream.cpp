#include "engine/core/EventStream.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::FILE* file = nullptr;
}

Event<const nlohmann::json&>& EventStream::OnEvent() {
  static Event<const nlohmann::json&> event;
  return event;
}

void EventStream::Emit(std::string_view kind, const EventFields& fields) {
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = Time::FrameCount();
  line["t"] = Time::UnscaledTime();
  line["kind"] = kind;
  for (const EventFields::Field& field : fields.Items())
    std::visit([&line, &field](const auto& v) { line[field.first] = v; }, field.second.Get());
  if (file) {
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
  }
  OnEvent().Invoke(line);
}

bool EventStream::OpenFile(const std::string& path) {
  CloseFile();
  file = std::fopen(path.c_str(), "w");
  return file != nullptr;
}

void EventStream::CloseFile() {
  if (file) std::fclose(file);
  file = nullptr;
}

}  // namespace engine
