/*
 * Raises events and looks at them from both outlets: the listeners, which receive a JSON object,
 * and the open file, which receives one line of text for each event. Emit adds the kind, a frame
 * and a time to the caller's fields. The stream is reached through static calls, so a test must
 * remove its listener and close its file before the next one runs.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/EventStream.h"

using engine::EventFields;
using engine::EventStream;

namespace {

// Collects the events raised while it lives.
class Listener {
 public:
  // The handler captures this, so it must not outlive the object; the id kept here lets the
  // destructor remove it. Each event overwrites the one before, so a test reads the result of its
  // latest Emit.
  Listener() : id_(EventStream::OnEvent().Add([this](const nlohmann::json& e) { last = e; })) {}
  ~Listener() { EventStream::OnEvent().Remove(id_); }
  nlohmann::json last;

 private:
  int id_;
};

}  // namespace

// Each kind of field value keeps the JSON type the event readers (scripts, scenario tests) expect:
// signed and unsigned whole numbers, reals widened from float exactly, flags and texts.
TEST(EventStream, FieldsKeepTheirJsonTypes) {
  Listener listener;
  const std::string text = "owned";
  // The unsigned value is 2^64 - 1, which no signed 64-bit number can hold, so a detour through a
  // signed type would show.
  EventStream::Emit("probe", {{"int", -3},
                              {"unsigned", std::uint64_t{18446744073709551615ull}},
                              {"float", 0.1f},
                              {"double", 2.5},
                              {"flag", true},
                              {"literal", "lit"},
                              {"string", text},
                              {"view", std::string_view("sv")}});
  const nlohmann::json& e = listener.last;
  EXPECT_EQ(e["kind"], "probe");
  EXPECT_TRUE(e.contains("frame"));
  EXPECT_TRUE(e.contains("t"));
  EXPECT_TRUE(e["int"].is_number_integer());
  EXPECT_EQ(e["int"].get<int>(), -3);
  EXPECT_TRUE(e["unsigned"].is_number_unsigned());
  EXPECT_EQ(e["unsigned"].get<std::uint64_t>(), 18446744073709551615ull);
  EXPECT_TRUE(e["float"].is_number_float());
  // 0.1f widened to double is not the double 0.1, so the expected value is widened in the same way
  // and compared exactly.
  EXPECT_EQ(e["float"].get<double>(), static_cast<double>(0.1f));
  EXPECT_EQ(e["double"].get<double>(), 2.5);
  EXPECT_TRUE(e["flag"].is_boolean());
  EXPECT_EQ(e["literal"], "lit");
  EXPECT_EQ(e["string"], "owned");
  EXPECT_EQ(e["view"], "sv");
}

TEST(EventStream, ALaterFieldOfTheSameNameWins) {
  Listener listener;
  EventFields fields = {{"name", "first"}};
  // Set on a name already given at construction must replace it, not leave two entries for the
  // JSON object to choose from.
  fields.Set("name", "second");
  fields.Set("value", 4);
  EventStream::Emit("host", fields);
  EXPECT_EQ(listener.last["name"], "second");
  EXPECT_EQ(listener.last["value"], 4);
}

TEST(EventStream, WritesOneObjectALineToTheOpenFile) {
  const auto path = std::filesystem::temp_directory_path() / "longshot-eventstream-test.jsonl";
  ASSERT_TRUE(EventStream::OpenFile(path.string()));
  EventStream::Emit("a");
  EventStream::Emit("b", {{"x", 1.5f}});
  // The file is closed before it is read, so that both lines are sure to have left the stream's
  // buffer.
  EventStream::CloseFile();
  std::ifstream in(path);
  std::string first, second, rest;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  // The newline after the second object ends that line and does not begin a third, so this read
  // must fail.
  EXPECT_FALSE(std::getline(in, rest));
  EXPECT_EQ(nlohmann::json::parse(first)["kind"], "a");
  // 1.5 is exact in binary, so it can be compared without a tolerance even after a trip through
  // text.
  EXPECT_EQ(nlohmann::json::parse(second)["x"], 1.5);
  std::filesystem::remove(path);
}

TEST(EventStream, OpenFileFailsForAPathThatCannotBeWritten) {
  EXPECT_FALSE(EventStream::OpenFile("/nonexistent-folder/events.jsonl"));
  EventStream::Emit("still-fine");  // nothing open: the event goes to listeners only
}
