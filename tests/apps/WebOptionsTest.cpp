/*
 * Checks how the name=value parameters of a web address become the options of a run. The tests go
 * through Parse into ParseWebOptions, which gives back filled options, or nothing plus a message
 * when a value is refused. A name it does not know refuses nothing: it is set aside in a separate
 * list, and the other parameters still count.
 */
#include "apps/longshot/WebOptions.h"

#include <gtest/gtest.h>

namespace {

// The parser is handed a real string for its message even when the test passes none; the ignored
// list goes through as it is, null included.
std::optional<WebOptions> Parse(std::vector<std::string> parameters, std::string* error = nullptr,
                                std::vector<std::string>* ignored = nullptr) {
  std::string unused;
  return ParseWebOptions(parameters, error ? error : &unused, ignored);
}

TEST(WebOptionsTest, AnEmptyAddressPlaysTheGameOnTheWebHost) {
  const auto options = Parse({});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->script, "");
  EXPECT_FALSE(options->eventsToConsole);
  EXPECT_EQ(options->seed, 1u);
  EXPECT_EQ(options->host, "web");
  EXPECT_FALSE(options->quality);
  EXPECT_FALSE(options->clock);
}

TEST(WebOptionsTest, TheAddressChoosesTheRun) {
  const auto options = Parse({"script=/scripts/first-kick.txt", "events=console", "seed=4294967295", "quality=low",
                              "clock=1773144000", "host=none"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->script, "/scripts/first-kick.txt");
  EXPECT_TRUE(options->eventsToConsole);
  // The largest seed 32 bits hold; one more, 4294967296, is among the refused values below.
  EXPECT_EQ(options->seed, 4294967295u);
  EXPECT_EQ(options->quality, "low");
  EXPECT_EQ(options->clock, 1773144000.0);
  EXPECT_EQ(options->host, "none");
}

// Each bad value is refused with the parameter, the value and what it takes.
TEST(WebOptionsTest, ABadValueNamesTheParameterAndWhatItTakes) {
  const struct {
    const char* parameter;
    const char* message;
  } cases[] = {
      {"script=", "script=: script takes the address of an automation script"},
      {"script", "script=: script takes the address of an automation script"},
      {"events=file", "events=file: events takes console: the browser writes the events to its console"},
      {"seed=banana", "seed=banana: seed takes a whole number from 0 to 4294967295"},
      {"seed=", "seed=: seed takes a whole number from 0 to 4294967295"},
      {"seed=-1", "seed=-1: seed takes a whole number from 0 to 4294967295"},
      {"seed=4294967296", "seed=4294967296: seed takes a whole number from 0 to 4294967295"},
      {"seed=7x", "seed=7x: seed takes a whole number from 0 to 4294967295"},
      {"quality=ultra", "quality=ultra: quality takes worst, low, medium or high"},
      {"clock=yesterday", "clock=yesterday: clock takes a Unix time in seconds from 0 to 253402300799"},
      {"clock=-5", "clock=-5: clock takes a Unix time in seconds from 0 to 253402300799"},
      {"host=desktop", "host=desktop: host takes web or none"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by the case before cannot satisfy the comparison.
    std::string error;
    EXPECT_FALSE(Parse({c.parameter}, &error)) << c.parameter;
    EXPECT_EQ(error, c.message) << c.parameter;
  }
  // A long value is cut in the message.
  std::string error;
  // Of the 500 characters the message keeps 80 and adds three dots.
  EXPECT_FALSE(Parse({"quality=" + std::string(500, 'x')}, &error));
  EXPECT_EQ(error, "quality=" + std::string(80, 'x') + "...: quality takes worst, low, medium or high");
}

TEST(WebOptionsTest, ParametersTheGameDoesNotKnowAreListedAndLeftOut) {
  std::vector<std::string> ignored;
  const auto options = Parse({"utm_source=mail", "seed=9", "fbclid"}, nullptr, &ignored);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->seed, 9u);
  // Only the names are listed, in the order given: utm_source=mail loses its value, and fbclid
  // never had one.
  EXPECT_EQ(ignored, (std::vector<std::string>{"utm_source", "fbclid"}));
}

}  // namespace
