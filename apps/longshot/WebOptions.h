#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the page's address chose for a run in the browser (?script=URL&events=console&seed=7...):
// the browser build's command line. The page (web/longshot/page.js) hands main each parameter as
// one "name=value" argument; for `script` it has fetched the address and stored the text in
// kFetchedScript.
struct WebOptions {
  std::string script;  // the automation script's address, as the page's address gave it
  bool eventsToConsole = false;
  uint32_t seed = 1;
  std::optional<std::string> quality;  // worst | low | medium | high
  std::optional<double> clock;         // Unix seconds
  std::string host = "web";            // web | none

  // Where the page stores the script it fetched.
  static constexpr const char* kFetchedScript = "/run/script.txt";
};

// Reads the page's parameters. A value that is not one the parameter takes is an error naming the
// parameter and the value; parameters the game does not know (a link's tracking tags) are left out
// and listed in `ignored`.
std::optional<WebOptions> ParseWebOptions(const std::vector<std::string>& parameters, std::string* error,
                                          std::vector<std::string>* ignored);
