/*
 * Holds the made credits file against the dependency script, so a package added to the script
 * without a matching credit fails here. Both paths come from macros set by the build.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "apps/tools/credits/ShellLists.h"

namespace {

// A file that cannot be opened reads as empty text, which the checks on the parsed results then
// reject.
std::string ReadAll(const char* path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every package the three lists name is credited, under its kind, with a licence, its holders and
// the licence's text.
TEST(MadeCredits, EveryListedPackageIsCreditedWithItsLicence) {
  // Parsing without exceptions gives a discarded value on bad input, which is not an object.
  const auto credits = nlohmann::json::parse(ReadAll(LONGSHOT_CREDITS_FILE), nullptr, false);
  ASSERT_TRUE(credits.is_object()) << LONGSHOT_CREDITS_FILE;
  const std::string deps = ReadAll(LONGSHOT_DEPS_FILE);
  for (const auto& [list, kind] :
       {std::pair{"libraries", "library"}, {"fonts", "font"}, {"sound_banks", "sound bank"}}) {
    std::string error;
    const auto packages = credits::ReadShellArray(deps, list, error);
    ASSERT_TRUE(packages) << error;
    for (const std::string& package : *packages) {
      int found = 0;
      for (const auto& e : credits["entries"]) {
        // One entry may cover several packages.
        const std::set<std::string> of = e["packages"].get<std::set<std::string>>();
        if (!of.count(package)) continue;
        ++found;
        EXPECT_EQ(e["kind"], kind) << package;
        EXPECT_FALSE(e["name"].get<std::string>().empty()) << package;
        EXPECT_FALSE(e["licence"].get<std::string>().empty()) << package;
        EXPECT_FALSE(e["copyright"].empty()) << package;
        EXPECT_FALSE(e["licenceText"].get<std::string>().empty()) << package;
      }
      // Zero means uncredited, two credited twice.
      EXPECT_EQ(found, 1) << package;
    }
  }
}

}  // namespace
