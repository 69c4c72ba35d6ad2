#pragma once
// Reads of a host call's arguments, shared by the desktop host's feature files.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/HostTransport.h"

namespace desktop_host {

// Typed reads of a call's arguments; a missing or mistyped one is logged by the caller.
template <class T>
const T* Arg(const std::vector<engine::HostArg>& args, std::size_t index) {
  return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

inline void BadArguments(std::string_view method, const std::vector<engine::HostArg>& args, const char* wanted) {
  engine::Log::Warn("desktop host: " + std::string(method) + " expects " + wanted + ", got " +
                    engine::FormatHostArgs(args) + "; ignored");
}

}  // namespace desktop_host
