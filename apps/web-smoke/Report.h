#pragma once

#include <string>

namespace web_smoke {

// Writes one check's outcome to the console as "web-smoke: NAME ok DETAIL" or
// "web-smoke: NAME FAILED DETAIL"; the browser test reads these lines.
void Report(const std::string& name, bool ok, const std::string& detail);

// How many checks have failed so far.
int FailedChecks();

}  // namespace web_smoke
