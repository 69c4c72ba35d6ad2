#pragma once
// The paragraph format Debian writes its control data in (dpkg's status file, machine-readable
// copyright files): paragraphs separated by blank lines, each a list of "Field: value" lines whose
// value may go on over lines that start with a space or a tab (a lone "." stands for a blank line).
#include <string>
#include <string_view>
#include <vector>

namespace credits {

struct Field {
  std::string name;
  // The value's first line (on the field's own line) and its continuation lines, each trimmed.
  std::string first;
  std::vector<std::string> more;
  // Every line of the value, the first one included when it is not empty.
  std::vector<std::string> Lines() const;
  // The continuation lines as one text, one line each.
  std::string Text() const;
};

struct Paragraph {
  std::vector<Field> fields;
  // The field of that name (compared without regard to case), or null.
  const Field* Find(std::string_view name) const;
  // Its first line, or "" when the field is missing.
  std::string Value(std::string_view name) const;
};

std::vector<Paragraph> ReadParagraphs(std::string_view text);

// The text without the spaces, tabs and carriage returns at its ends.
std::string Trim(std::string_view s);

}  // namespace credits
