/*
 * Prints each outcome, flushed at once, and keeps the failure count that FailedChecks returns.
 */
#include "Report.h"

#include <cstdio>

namespace web_smoke {
namespace {
int failed = 0;
}

void Report(const std::string& name, bool ok, const std::string& detail) {
  if (!ok) ++failed;
  std::printf("web-smoke: %s %s %s\n", name.c_str(), ok ? "ok" : "FAILED", detail.c_str());
  std::fflush(stdout);
}

int FailedChecks() {
  return failed;
}

}  // namespace web_smoke
