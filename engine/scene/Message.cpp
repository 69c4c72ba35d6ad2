/*
 * Converts a message argument to a number or text by testing the types it may hold in turn.
 */
#include "engine/scene/Message.h"

#include <fmt/format.h>

namespace engine {

float MessageFloat(const MessageArg& arg) {
  if (auto f = std::get_if<float>(&arg)) return *f;
  if (auto i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  if (auto b = std::get_if<bool>(&arg)) return *b ? 1.0f : 0.0f;
  // Text lands here too: the string "5" gives 0, since it is not parsed.
  return 0.0f;
}

std::string MessageText(const MessageArg& arg) {
  if (auto s = std::get_if<std::string>(&arg)) return *s;
  if (auto f = std::get_if<float>(&arg)) return fmt::format("{}", *f);
  if (auto i = std::get_if<int>(&arg)) return fmt::format("{}", *i);
  if (auto b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
  return {};
}

}  // namespace engine
