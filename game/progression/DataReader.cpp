#include "game/progression/DataReader.h"

#include <charconv>
#include <cstring>

#include <fmt/format.h>

namespace datareader {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool IsTextTable(std::string_view text) {
  return text.find('\0') == std::string_view::npos;
}

void LogBadCell(std::string_view fileName, std::string_view field, std::string_view cell, bool withId,
                std::string_view rowId, int line) {
  std::string text = fmt::format("error datafile={} fieldinfo={} fieldinfoValue={}", fileName, field, cell);
  if (withId) text += fmt::format("  ID {}", rowId);
  text += fmt::format(" (line {})", line);
  engine::Log::Error(text);
}

void LogBadKey(std::string_view keyName, std::string_view typeName, std::size_t position, std::string_view key) {
  engine::Log::Warn(fmt::format("{} {}", keyName, keyName));
  engine::Log::Warn(typeName);
  engine::Log::Warn(std::to_string(position));
  engine::Log::Error(key);
}

}  // namespace datareader

std::optional<std::string> DataReader::GetBytes(const std::any& obj) {
  if (const auto* asset = std::any_cast<TextAsset>(&obj)) return asset->bytes;
  if (const auto* shared = std::any_cast<std::shared_ptr<const TextAsset>>(&obj))
    return *shared ? std::optional<std::string>((*shared)->bytes) : std::nullopt;
  if (const auto* sharedMutable = std::any_cast<std::shared_ptr<TextAsset>>(&obj))
    return *sharedMutable ? std::optional<std::string>((*sharedMutable)->bytes) : std::nullopt;
  if (const auto* text = std::any_cast<std::string>(&obj)) return *text;
  return std::nullopt;
}
