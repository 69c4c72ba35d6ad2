#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/longshot/Autoplay.h"

// The bot's settings from the command line: the policy by name (--autoplay), --kicks (empty: play
// on), --autoplay-spread and the table's file (--autoplay-table, else beside the events file with
// the extension .csv). Nothing, with `error` naming the option, when a value is wrong.
std::optional<Autoplay::Settings> AutoplaySettingsFrom(const std::string& policy, uint32_t seed,
                                                       const std::string& kicks, std::optional<double> spread,
                                                       const std::string& table, const std::string& events,
                                                       std::string* error);

// The table's file beside an events file: run.jsonl gives run.csv.
std::string TableBesideEvents(const std::string& events);
