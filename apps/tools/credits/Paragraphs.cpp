/*
 * Parses Debian control text into paragraphs of fields and offers lookups on the result.
 * ReadParagraphs goes line by line, adding continuation lines to the latest field, and Find,
 * Value, Lines and Text then read what it stored.
 */
#include "apps/tools/credits/Paragraphs.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace credits {

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

namespace {

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first, so std::equal cannot run past the end of the shorter name.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<std::string> Field::Lines() const {
  std::vector<std::string> lines;
  if (!first.empty()) lines.push_back(first);
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

std::string Field::Text() const {
  std::string text;
  for (const std::string& line : more) text += line + "\n";
  return text;
}

const Field* Paragraph::Find(std::string_view name) const {
  // If a field is repeated in one paragraph, the first one wins.
  for (const Field& f : fields)
    if (SameName(f.name, name)) return &f;
  return nullptr;
}

std::string Paragraph::Value(std::string_view name) const {
  const Field* f = Find(name);
  return f ? f->first : std::string();
}

std::vector<Paragraph> ReadParagraphs(std::string_view text) {
  std::vector<Paragraph> paragraphs;
  // True while the last paragraph may still grow. A paragraph is created only at its first
  // unindented line, so several blank lines in a row add no empty ones.
  bool open = false;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    if (Trim(line).empty()) {
      open = false;
      continue;
    }
    // Reading line[0] is valid because blank lines were dealt with above.
    const bool continuation = line[0] == ' ' || line[0] == '\t';
    if (continuation) {
      // A continuation before any field belongs to nothing.
      if (!open || paragraphs.back().fields.empty()) continue;
      std::string value = Trim(line);
      if (value == ".") value.clear();
      paragraphs.back().fields.back().more.push_back(value);
      continue;
    }
    if (!open) {
      paragraphs.emplace_back();
      open = true;
    }
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;  // not a field: skipped
    Field field;
    field.name = Trim(std::string_view(line).substr(0, colon));
    field.first = Trim(std::string_view(line).substr(colon + 1));
    paragraphs.back().fields.push_back(std::move(field));
  }
  return paragraphs;
}

}  // namespace credits
