#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Checks of command-line values that CLI11's conversions let through. Each returns the value, or
// nothing with `error` set to a message for the player.

// The longest run --frames may ask for: the frame count of a script's longest wait.
constexpr long long kMaxRunFrames = 2147483647;
// --clock: from the Unix epoch to the end of the year 9999, the calendar the game shows.
constexpr double kMaxClock = 253402300799.0;

std::optional<long long> ParseFrames(const std::string& text, std::string* error);
std::optional<double> ParseClock(const std::string& text, std::string* error);

// Why writing `path` (given to `option`) would destroy a file of the game's own in the profile
// folder (the profile and its journal, the lock, the log, analytics, kept copies), or names the
// same file as `other` (given to `otherOption`); "" when it is safe.
std::string WriteTargetProblem(const std::string& option, const std::filesystem::path& path,
                               const std::filesystem::path& profileDir);
std::string SameFileProblem(const std::string& option, const std::filesystem::path& path,
                            const std::string& otherOption, const std::filesystem::path& other);
