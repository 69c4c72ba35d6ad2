/*
 * Extracts one bash array from a script as a list of package names, without running a shell.
 * ReadShellArray scans for the opening line, then collects words line by line until the closing
 * parenthesis. Every word must pass IsPackageName, which is what turns away quotes, variables and
 * other syntax. Each failure returns nothing and sets the error.
 */
#include "apps/tools/credits/ShellLists.h"

#include <sstream>

namespace credits {

namespace {

// A package name as Debian allows it: lower-case letters, digits and + - . (at least two).
bool IsPackageName(std::string_view word) {
  if (word.size() < 2) return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
  return true;
}

// Returns a view into its argument, so the result is valid only as long as the text behind it.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::vector<std::string>> ReadShellArray(std::string_view script, std::string_view name,
                                                       std::string& error) {
  // The trimmed line must start with exactly this text, so "my_fonts=(" is not taken for
  // "fonts=(", nor is "fonts = (".
  const std::string opening = std::string(name) + "=(";
  std::vector<std::string> words;
  bool inside = false;
  int lineNumber = 0, openedAt = 0;
  std::istringstream lines{std::string(script)};
  std::string line;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::string_view rest = line;
    // Comments go before the search for ")", so a parenthesis inside a comment does not close the
    // list.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    rest = Trim(rest);
    if (!inside) {
      if (rest.substr(0, opening.size()) != opening) continue;
      inside = true;
      openedAt = lineNumber;
      // The rest of the opening line goes through the same steps below, so a list written on one
      // line works too.
      rest = Trim(rest.substr(opening.size()));
    }
    bool closes = false;
    if (const auto close = rest.find(')'); close != std::string_view::npos) {
      if (!Trim(rest.substr(close + 1)).empty()) {
        error = "line " + std::to_string(lineNumber) + ": text after the end of " + std::string(name);
        return std::nullopt;
      }
      rest = rest.substr(0, close);
      closes = true;
    }
    std::istringstream split{std::string(rest)};
    std::string word;
    while (split >> word) {
      if (!IsPackageName(word)) {
        error = "line " + std::to_string(lineNumber) + ": \"" + word + "\" in " + std::string(name) +
                " is not a plain package name";
        return std::nullopt;
      }
      words.push_back(word);
    }
    // Checked after the words are collected, so names before the ")" on the closing line are kept.
    // The first array of that name is the one returned.
    if (closes) {
      if (words.empty()) {
        error = "line " + std::to_string(openedAt) + ": " + std::string(name) + " is empty";
        return std::nullopt;
      }
      return words;
    }
  }
  // An unclosed list is reported at the line that opened it, since the end of the script would not
  // help to find it.
  error = inside ? "line " + std::to_string(openedAt) + ": " + std::string(name) + " is never closed"
                 : "there is no list " + std::string(name) + "=( ... )";
  return std::nullopt;
}

}  // namespace credits
