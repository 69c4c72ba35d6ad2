#pragma once
// Reads the package lists of scripts/deps: bash arrays written one word after another,
//   libraries=(
//     libsdl2-dev libsdl2-mixer-dev   # a comment
//   )
// with nothing the shell would expand.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace credits {

// The words of the array `name` in `script`, in order. Nothing, with `error` saying why and on
// which line, when the array is missing, never closed, empty, or holds a word with quotes,
// expansions or other shell syntax.
std::optional<std::vector<std::string>> ReadShellArray(std::string_view script, std::string_view name,
                                                       std::string& error);

}  // namespace credits
