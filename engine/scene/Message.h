#pragma once
#include <string>
#include <variant>

namespace engine {

// The argument of a message sent by name (animation events, host callbacks, delayed calls).
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

// Reads an argument as a float, whatever number it holds; 0 when it holds none.
float MessageFloat(const MessageArg& arg);
// Reads an argument as text; numbers are formatted, empty when it holds none.
std::string MessageText(const MessageArg& arg);

}  // namespace engine
