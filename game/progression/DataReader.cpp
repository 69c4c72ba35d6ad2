/*
 * Checks and converts single table cells and words the log entries for ParseTable and LoadTable.
 * For a filled cell of a matched column, NumberProblem or ListProblem runs first; a reason goes to
 * LogRefusedCell and the field is left alone. Otherwise ParseInt or ParseFloat converts the cell,
 * and a failure sets the field to 0 and goes to LogBadCell. GetBytes is separate from that path
 * and unwraps text held in a std::any.
 */
#include "game/progression/DataReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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
  // from_chars stops at the first character it cannot use, so the pointer test refuses "12a". By
  // then out already holds 12, so it counts only when the result is true.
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

std::string NumberProblem(std::string_view cell, const std::optional<CellRange>& range, bool whole) {
  std::string_view text = Trim(cell);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text such as "abc" gives no reason here; the conversion that follows fails on it and reports
  // it.
  if (text.empty() || ptr != text.data() + text.size()) return {};
  // Beyond even a double is still a number, and an absurd one.
  if (ec == std::errc::result_out_of_range) return "is beyond the range of numbers";
  if (ec != std::errc()) return {};
  // NaN compares false with both ends of a range, so the range test below would let it through.
  if (std::isnan(value)) return "is not a number (NaN)";
  if (std::isinf(value)) return "is infinite";
  if (!whole && std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    return "is too large for its column";
  // Without a range, "2.5" in an int column passes here and fails in ParseInt, which stops at the
  // point.
  if (!range) return {};
  if (value < range->min || value > range->max) return fmt::format("is outside {}..{}", range->min, range->max);
  if (whole && value != std::floor(value)) return "is not a whole number";
  return {};
}

std::string ListProblem(std::string_view cell, const CellRange& range) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = cell.find('#', start);
    const std::string_view part =
        cell.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    int value = 0;
    if (!ParseInt(part, value)) {
      // An empty part, as in "3##5", also lands here. NumberProblem gives the closer reason where
      // it has one: 99999999999 overflows ParseInt but is reported as outside a range of 0..10.
      const std::string why = NumberProblem(part, range, true);
      return fmt::format("part '{}' {}", part, why.empty() ? "is not a whole number" : why);
    }
    if (value < range.min || value > range.max)
      return fmt::format("part '{}' is outside {}..{}", part, range.min, range.max);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

void LogRefusedCell(std::string_view fileName, std::string_view field, std::string_view cell, int line, int column,
                    std::string_view why) {
  constexpr std::size_t kShown = 80;
  const std::string shown = cell.size() > kShown ? std::string(cell.substr(0, kShown)) + "..." : std::string(cell);
  engine::Log::Error(fmt::format("error datafile={} line {} column {} ({}): '{}' {}; the row keeps its default",
                                 fileName, line, column, field, shown, why));
}

bool IsTextTable(std::string_view text) {
  // UTF-16 text holds NUL bytes around plain ASCII letters, so such a file is refused as a whole.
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
  // The position logged below counts the list's records from 0; it is not a line of the file.
  engine::Log::Warn(fmt::format("{} {}", keyName, keyName));
  engine::Log::Warn(typeName);
  engine::Log::Warn(std::to_string(position));
  engine::Log::Error(key);
}

}  // namespace datareader

std::optional<std::string> DataReader::GetBytes(const std::any& obj) {
  // The pointer form of any_cast gives null on another type instead of throwing, and it matches
  // exact types only, so const and non-const shared pointers need a test each.
  if (const auto* asset = std::any_cast<TextAsset>(&obj)) return asset->bytes;
  if (const auto* shared = std::any_cast<std::shared_ptr<const TextAsset>>(&obj))
    return *shared ? std::optional<std::string>((*shared)->bytes) : std::nullopt;
  if (const auto* sharedMutable = std::any_cast<std::shared_ptr<TextAsset>>(&obj))
    return *sharedMutable ? std::optional<std::string>((*sharedMutable)->bytes) : std::nullopt;
  if (const auto* text = std::any_cast<std::string>(&obj)) return *text;
  return std::nullopt;
}
