// Baked files are used only while they match their sources and are whole; they are found in the
// bake folder before the cache, and written atomically.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/BakedData.h"

using engine::BakedData;
namespace fs = std::filesystem;

namespace {

// Points both folders at fresh temporary ones for the test's length.
class BakedDataTest : public ::testing::Test {
 public:
  // These members are public because the spoil functions further down reach them through a
  // BakedDataTest reference, and C++ does not let a derived test touch protected members that way.
  fs::path root, baked, cache, source;
  void SetUp() override {
    // The process id keeps two test processes running at once out of each other's folder, and the
    // remove that follows clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("longshot-baked-" + std::to_string(::getpid()));
    fs::remove_all(root);
    baked = root / "baked";
    cache = root / "cache";
    // Only the bake folder exists at the start, so a test that writes to the cache also needs
    // Write to create its folder.
    fs::create_directories(baked);
    source = root / "source.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything describes the source.
    std::ofstream(source) << "the source";
    setenv("LONGSHOT_BAKED_DIR", baked.c_str(), 1);
    setenv("LONGSHOT_CACHE_DIR", cache.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("LONGSHOT_BAKED_DIR");
    unsetenv("LONGSHOT_CACHE_DIR");
    fs::remove_all(root);
  }

 protected:
  // The result of Of is dereferenced unchecked, so the source file must exist when this is called.
  std::vector<BakedData::Source> Sources() const { return {*BakedData::Source::Of(source.string())}; }

 public:
  // The defaults are the kind and version that Read asks for, so a caller spoils the match by
  // changing just one of them.
  std::vector<uint8_t> Bake(int32_t value, std::string_view kind = "thing", uint32_t version = 3) const {
    BakedData::Writer w(kind, version, Sources());
    w.Put(value);
    w.PutString("text");
    return std::move(w).Finish();
  }

 protected:
  // The value read back, or -1 when no file matched.
  int32_t Read() const {
    auto r = BakedData::Find("thing.bin", "thing", 3, Sources());
    int32_t value = -1;
    std::string text;
    // The values are taken in the order Bake put them, and AtEnd comes last to show that nothing
    // is left over. A wrong payload gives -1 as well, so -1 must not be used as a baked value.
    if (!r || !r->Get(value) || !r->GetString(text) || text != "text" || !r->AtEnd()) return -1;
    return value;
  }
};

TEST_F(BakedDataTest, AMatchingWholeFileIsReadBack) {
  ASSERT_TRUE(BakedData::Write(baked, "thing.bin", Bake(42)));
  EXPECT_EQ(Read(), 42);
}

TEST_F(BakedDataTest, AFileThatNoLongerMatchesOrIsDamagedIsPassedOver) {
  struct Case {
    const char* name;
    std::function<void(BakedDataTest&)> spoil;
  };
  const std::vector<Case> cases = {
      {"source grew", [](BakedDataTest& t) { std::ofstream(t.source, std::ios::app) << "!"; }},
      {"source touched",
       [](BakedDataTest& t) {
         // The text and size stay the same here, so only the changed time can give the mismatch
         // away.
         fs::last_write_time(t.source, fs::last_write_time(t.source) + std::chrono::seconds(5));
       }},
      {"source gone", [](BakedDataTest& t) { fs::remove(t.source); }},
      {"another kind", [](BakedDataTest& t) { BakedData::Write(t.baked, "thing.bin", t.Bake(42, "other")); }},
      {"another version", [](BakedDataTest& t) { BakedData::Write(t.baked, "thing.bin", t.Bake(42, "thing", 4)); }},
      {"a byte flipped",
       [](BakedDataTest& t) {
         // Opening for both reading and writing keeps the contents, where writing alone would
         // empty the file. One byte is overwritten in place, so the length does not change.
         std::fstream f(t.baked / "thing.bin", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(-12, std::ios::end);
         f.put('\x7f');
       }},
      {"cut short",
       [](BakedDataTest& t) { fs::resize_file(t.baked / "thing.bin", fs::file_size(t.baked / "thing.bin") - 3); }},
      {"empty", [](BakedDataTest& t) { std::ofstream(t.baked / "thing.bin", std::ios::trunc); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round puts the source back, as the round before may have grown or removed it, and bakes
    // again afterwards because Bake describes the source as it stands at that moment.
    std::ofstream(source, std::ios::trunc) << "the source";
    ASSERT_TRUE(BakedData::Write(baked, "thing.bin", Bake(42)));
    // Reading the good file first shows that a later miss comes from the spoiling and not from the
    // set-up.
    ASSERT_EQ(Read(), 42);
    c.spoil(*this);
    // Sources() cannot describe a source that is gone, so that case names the file by its path
    // alone.
    const auto sources = fs::exists(source) ? Sources() : std::vector<BakedData::Source>{{source.string()}};
    // Find is called directly because Read would call Sources(), and because its -1 could also
    // mean that a file was accepted but held the wrong payload.
    EXPECT_FALSE(BakedData::Find("thing.bin", "thing", 3, sources).has_value());
  }
}

TEST_F(BakedDataTest, TheBakeFolderComesBeforeTheCache) {
  ASSERT_TRUE(BakedData::Write(cache, "thing.bin", Bake(7)));
  EXPECT_EQ(Read(), 7);
  ASSERT_TRUE(BakedData::Write(baked, "thing.bin", Bake(8)));
  EXPECT_EQ(Read(), 8);
  // A stale file in the bake folder leaves the cache's turn.
  std::ofstream(baked / "thing.bin", std::ios::trunc) << "stale";
  EXPECT_EQ(Read(), 7);
  EXPECT_EQ(BakedData::SearchDirs().front(), baked);
  EXPECT_EQ(BakedData::SearchDirs().back(), cache);
}

TEST_F(BakedDataTest, WritingWhereItCannotSaysWhereAndLeavesNothing) {
  std::string error;
  // The source is a regular file, so no folder can be created beneath it.
  EXPECT_FALSE(BakedData::Write(source / "sub", "thing.bin", Bake(1), &error));
  EXPECT_NE(error.find((source / "sub").string()), std::string::npos) << error;
  EXPECT_FALSE(BakedData::Write({}, "thing.bin", Bake(1), &error));
  EXPECT_NE(error.find("no folder"), std::string::npos) << error;
  // A write replaces the file whole, with no temporary left behind.
  ASSERT_TRUE(BakedData::Write(cache, "thing.bin", Bake(5)));
  ASSERT_TRUE(BakedData::Write(cache, "thing.bin", Bake(6)));
  // Every entry in the folder is counted, so a leftover temporary file would make this 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator{}), 1);
}

}  // namespace
