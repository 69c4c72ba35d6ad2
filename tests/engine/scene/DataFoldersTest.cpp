/*
 * Checks where the program looks for its data files and which copy wins when several folders hold
 * one. The first group passes a program folder and a variable to Defaults and compares the
 * resulting list. The second builds two small folders in the temporary directory, installs them
 * with DataFolders::Set and looks files up directly and through Resources. That list is shared by
 * the whole process, so the fixture clears it after each test.
 */
#include "engine/scene/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/scene/Resources.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::DataFolders;
using engine::Resources;

namespace {

// The program's own build folder (what a program run from there may use) and a program that was
// installed, or copied, elsewhere.
const fs::path kBuild = TEST_BUILD_DIR;

TEST(DataFolderDefaults, FollowTheProgramThenTheVariableThenTheTrees) {
  // The first folder is share/longshot next to the program's own folder: /opt/games/longshot/bin
  // gives /opt/games/longshot/share/longshot. The two trees are added when the program lies inside
  // the build folder, which has to be decided by whole path components, or a sibling ending in
  // -copy would match too.
  struct Case {
    const char* what;
    fs::path programDir;
    const char* variable;
    std::vector<std::string> origins;
    fs::path firstFolder;
  } cases[] = {
      {"installed, no variable",
       "/opt/games/longshot/bin",
       nullptr,
       {"beside the program"},
       "/opt/games/longshot/share/longshot"},
      {"installed, variable set",
       "/opt/games/longshot/bin",
       "/srv/data",
       {"beside the program", "$LONGSHOT_ASSETS"},
       "/opt/games/longshot/share/longshot"},
      {"an empty variable is unset", "/usr/bin", "", {"beside the program"}, "/usr/share/longshot"},
      {"in the build tree",
       kBuild / "apps" / "longshot",
       nullptr,
       {"beside the program", "build tree", "source tree"},
       kBuild / "apps" / "share" / "longshot"},
      {"in the build tree, variable set",
       kBuild / "apps" / "longshot",
       "/srv/data",
       {"beside the program", "$LONGSHOT_ASSETS", "build tree", "source tree"},
       kBuild / "apps" / "share" / "longshot"},
      {"a folder whose name only starts like the build folder",
       kBuild.string() + "-copy/bin",
       nullptr,
       {"beside the program"},
       kBuild.string() + "-copy/share/longshot"},
      {"program folder unknown", "", "/srv/data", {"$LONGSHOT_ASSETS"}, "/srv/data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folders = DataFolders::Defaults(c.programDir, c.variable);
    std::vector<std::string> origins;
    for (const auto& f : folders) origins.push_back(f.origin);
    EXPECT_EQ(origins, c.origins);
    // Calling front() on an empty list is undefined, so the case has to stop here.
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front().path, c.firstFolder);
  }
  // The table compares the origins and the first path; the paths of the two trees are checked
  // here.
  const auto inTree = DataFolders::Defaults(kBuild / "apps" / "longshot", nullptr);
  ASSERT_EQ(inTree.size(), 3u);
  EXPECT_EQ(inTree[1].path, fs::path(TEST_BUILD_DIR) / "assets");
  EXPECT_EQ(inTree[2].path, fs::path(TEST_SOURCE_DIR) / "assets");
}

class DataFolderLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random number keeps test processes running at the same time out of one another's
    // folders.
    root = fs::temp_directory_path() / ("longshot-data-folders-" + std::to_string(rd()));
    for (const char* f : {"first", "second"}) fs::create_directories(root / f / "Data");
    Write("first/Data/Both.txt", "first");
    Write("second/Data/Both.txt", "second");
    Write("second/Data/Second.txt", "second only");
    Write("second/Sounds/Hit.wav", "RIFF");
    fs::create_directories(root / "first" / "Sounds" / "Hit.wav");  // a folder, not the file
    // The order given here is the search order, so first wins for Both.txt.
    DataFolders::Set({{root / "first", "first"}, {root / "second", "second"}});
  }
  void TearDown() override {
    // An empty list brings the default folders back, so later tests do not search the folder
    // removed below.
    DataFolders::Set({});
    fs::remove_all(root);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(root / relative) << text;
  }
  fs::path root;
};

TEST_F(DataFolderLookup, EachFileComesFromTheFirstFolderThatHoldsIt) {
  EXPECT_EQ(DataFolders::Find("Data/Both.txt"), root / "first" / "Data" / "Both.txt");
  EXPECT_EQ(DataFolders::Find("Data/Second.txt"), root / "second" / "Data" / "Second.txt");
  EXPECT_EQ(DataFolders::Find("Sounds/Hit.wav"), root / "second" / "Sounds" / "Hit.wav");
  EXPECT_FALSE(DataFolders::Find("Data/Nowhere.txt").has_value());
  EXPECT_FALSE(DataFolders::Find("Data").has_value());  // folders are not files
  // Names that would leave the data folders.
  Write("outside.txt", "outside");
  // The first two names resolve, from the first folder, to the file just written. Since it exists,
  // a lookup that merely joined the paths would find it; the name itself has to be refused. The
  // absolute path and the empty name are refused as well.
  for (const std::string& name :
       std::vector<std::string>{"../outside.txt", "Data/../../outside.txt", (root / "outside.txt").string(), ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DataFolders::Find(name).has_value());
  }
  // LoadText can supply the .txt ending, so this name leads to the same file.
  EXPECT_FALSE(Resources::LoadText("../outside").has_value());

  EXPECT_EQ(Resources::LoadText("Data/Both").value_or(""), "first");
  EXPECT_EQ(Resources::LoadText("Data/Second").value_or(""), "second only");
  EXPECT_EQ(Resources::LoadText("Data/Second.txt").value_or(""), "second only");
  EXPECT_FALSE(Resources::FindText("Data/Nowhere").has_value());
  // Not found: where the first folder would hold it.
  EXPECT_EQ(Resources::AssetPath("Bundle/Data/Data.bundle"), root / "first" / "Bundle" / "Data" / "Data.bundle");
}

TEST_F(DataFolderLookup, TheDescriptionNamesEveryFolderAndWhereItCameFrom) {
  const std::string text = DataFolders::Describe();
  EXPECT_EQ(text, "  " + (root / "first").string() + " (first)\n  " + (root / "second").string() + " (second)\n");
}

TEST_F(DataFolderLookup, AnAssetRootIsTheOnlyPlaceUntilItIsCleared) {
  Resources::SetAssetRoot(root / "second");
  EXPECT_EQ(Resources::AssetRoot(), root / "second");
  EXPECT_EQ(DataFolders::List(), (std::vector<DataFolder>{{root / "second", "asset root"}}));
  EXPECT_EQ(Resources::LoadText("Data/Both").value_or(""), "second");

  // An empty path drops the root and restores the defaults. The expected list is computed from the
  // live program folder and environment, so the test holds whether or not the variable is set.
  Resources::SetAssetRoot({});
  EXPECT_TRUE(Resources::AssetRoot().empty());
  EXPECT_EQ(DataFolders::List(), DataFolders::Defaults(DataFolders::ProgramDir(), std::getenv("LONGSHOT_ASSETS")));
}

TEST(DataFolderDefaults, TheRunningTestFindsTheTreesItWasBuiltIn) {
  DataFolders::Set({});
  // The test program lies three folders below the build folder, which makes Defaults add both
  // trees.
  EXPECT_EQ(DataFolders::ProgramDir().parent_path().parent_path().parent_path(), kBuild);
  // Tables from the source tree, the atlas from the build tree.
  EXPECT_TRUE(DataFolders::Find("Data/BallData.txt").has_value());
  const auto atlas = DataFolders::Find("ui/atlas.json");
  ASSERT_TRUE(atlas.has_value());
  EXPECT_EQ(*atlas, kBuild / "assets" / "ui" / "atlas.json");
}

}  // namespace
