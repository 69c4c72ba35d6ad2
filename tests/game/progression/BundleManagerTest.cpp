/*
 * Exercises the loading of the data bundle from the profile's storage or the packaged assets,
 * either as a plain folder or as a tar archive built in memory. Each case gets a temporary root
 * with both places under it and a fresh runtime whose component runs the load coroutine. A load
 * starts with StartCoroutine and finishes as frames run; only then are tables asked for by name.
 * The loading flags, the current bundle and the unload switch are static state of BundleManager,
 * so the cases also check that an interrupted load leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/progression/BallData.h"
#include "game/progression/BundleManager.h"

namespace fs = std::filesystem;

namespace {

// One file of a ustar archive.
std::string TarEntry(const std::string& name, const std::string& bytes, char type = '0') {
  // One 512-byte zeroed block with fields written at fixed offsets. Each replace swaps equal
  // lengths, so the block keeps its size. The checksum field stays zero, so these entries load
  // only while the reader does not verify it.
  std::string header(512, '\0');
  header.replace(0, name.size(), name);
  // Eleven octal digits, leaving the field's twelfth byte as its terminator: 600 bytes are written
  // as 00000001130.
  const std::string size = fmt::format("{:011o}", bytes.size());
  header.replace(124, size.size(), size);
  header[156] = type;
  // The explicit length keeps the trailing zero byte, which a plain C string would lose.
  header.replace(257, 6, std::string("ustar\0", 6));
  std::string data = bytes;
  // Pads the content to whole blocks: 3 bytes become 512, 600 become 1024, and an empty entry adds
  // none.
  data.resize((bytes.size() + 511) / 512 * 512, '\0');
  return header + data;
}

// An empty component, needed only because coroutines are started on one.
class Host : public engine::Component {};

class BundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root = fs::temp_directory_path() / ("bundle_test_" + std::to_string(rd()));
    fs::create_directories(root / "profile");
    fs::create_directories(root / "assets");
    // The profile folder is the program's; the asset folder and the bundle are the runtime's.
    savedProfile = engine::Paths::ProfileDir();
    engine::Paths::SetProfileDir(root / "profile");
    runtime = std::make_unique<engine::Runtime>();
    engine::Resources::SetAssetRoot(root / "assets");
    host = engine::GameObject::Create("Host")->AddComponent<Host>();
  }
  void TearDown() override {
    // The runtime ends while the profile path still names the temporary folder, so whatever it
    // writes on closing lands there and not in the restored profile.
    runtime.reset();
    engine::Paths::SetProfileDir(savedProfile);
    fs::remove_all(root);
  }
  fs::path StoredBundle() { return root / "profile" / "ResData" / "Bundle" / "Data" / "Data.bundle"; }

  fs::path root, savedProfile;
  std::unique_ptr<engine::Runtime> runtime;
  Host* host = nullptr;
};

TEST_F(BundleManagerTest, PathsOfTheStorageAndThePackagedAssets) {
  EXPECT_EQ(BundleManager::GetLocalPathRoot(), (root / "profile").string() + "/ResData");
  const std::string packaged = (root / "assets").string() + "/Bundle/Data/Data.bundle";
  EXPECT_EQ(BundleManager::GetDataLocalUrl("/Bundle/Data", "Data.bundle"), packaged);
  EXPECT_EQ(BundleManager::GetDataLocalUrl("/Bundle/Data/", "Data.bundle"), packaged);
  // An empty folder at the stored path is enough to make storage win over the packaged file.
  fs::create_directories(StoredBundle());
  EXPECT_EQ(BundleManager::GetDataLocalUrl("/Bundle/Data/", "Data.bundle"),
            "file:///" + StoredBundle().string().substr(1));
}

TEST_F(BundleManagerTest, WithoutABundleTablesAreNotServed) {
  engine::LogCapture log;
  EXPECT_EQ(BundleManager::LoadTable("BallData"), nullptr);
  EXPECT_TRUE(log.Contains("mDataBundle == null :: BallData"));
}

TEST_F(BundleManagerTest, LoadsAFolderBundleFromStorage) {
  fs::create_directories(StoredBundle());
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // load begins.
  std::ofstream(StoredBundle() / "BallData.txt") << "*,ID,Name\n*,1,Ball_1\n";
  int finished = 0, secondFinished = 0;
  host->StartCoroutine(BundleManager::LoadData([&] { ++finished; }));
  // Already true before any frame has run: starting the coroutine runs its first part at once.
  EXPECT_TRUE(BundleManager::IsLoadingDataBundle());
  // The second request ends without its callback being called, so a caller cannot count on that
  // callback when a load is already under way.
  host->StartCoroutine(BundleManager::LoadData([&] { ++secondFinished; }));  // while the first is under way
  EXPECT_TRUE(BundleManager::IsWaitingLoadData());
  runtime->RunFrames(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(secondFinished, 0);
  EXPECT_FALSE(BundleManager::IsLoadingDataBundle());
  EXPECT_FALSE(BundleManager::IsWaitingLoadData());

  auto table = BundleManager::LoadTable("BallData");
  ASSERT_NE(table, nullptr);
  auto balls = DataReader::ParseTable<BallData>(*DataReader::GetBytes(table), "BallData");
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->Name, "Ball_1");
  // A table is found with or without its extension, while an unknown name or one that climbs out
  // of the bundle gives null.
  EXPECT_NE(BundleManager::LoadTable("BallData.txt"), nullptr);
  EXPECT_EQ(BundleManager::LoadTable("Nope"), nullptr);
  EXPECT_EQ(BundleManager::LoadTable("../profile"), nullptr);
}

TEST_F(BundleManagerTest, LoadsAnArchiveFromThePackagedAssets) {
  fs::create_directories(root / "assets" / "Bundle" / "Data");
  // A folder entry, one file and the two zeroed blocks that end a tar archive. The asset names
  // checked below must omit the folder and its "Data/" prefix.
  std::ofstream(root / "assets" / "Bundle" / "Data" / "Data.bundle", std::ios::binary)
      << TarEntry("Data/", "", '5') + TarEntry("Data/MissionData.txt", "*,ID\n*,m1\n") + std::string(1024, '\0');
  int finished = 0;
  host->StartCoroutine(BundleManager::LoadData([&] { ++finished; }));
  runtime->RunFrames(2);
  ASSERT_EQ(finished, 1);
  auto bundle = BundleManager::GetDataBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->AssetNames(), std::vector<std::string>{"MissionData.txt"});
  auto table = BundleManager::LoadTable("MissionData");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->bytes, "*,ID\n*,m1\n");
}

TEST_F(BundleManagerTest, AMissingOrBrokenBundleIsReported) {
  engine::LogCapture log;
  int finished = 0;
  host->StartCoroutine(BundleManager::LoadData([&] { ++finished; }));
  runtime->RunFrames(2);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(log.Contains("no data LoadModelFromList"));
  EXPECT_EQ(BundleManager::GetDataBundle(), nullptr);

  // Each row breaks one thing. The second is 1536 bytes cut to 700, leaving 188 of the 600
  // promised by its header.
  const struct {
    const char* what;
    std::string bytes;
  } broken[] = {
      {"not an archive", std::string(1024, 'x')},
      {"size past the end", TarEntry("A.txt", std::string(600, 'a')).substr(0, 700)},
      {"bad size",
       [] {
         std::string e = TarEntry("A.txt", "abc");
         // 9 is not an octal digit, so the size field cannot be parsed.
         e[124] = '9';
         return e;
       }()},
      {"empty", ""},
  };
  for (const auto& b : broken) EXPECT_EQ(DataBundle::FromArchive(b.bytes, b.what), nullptr) << b.what;
}

TEST_F(BundleManagerTest, StoppingTheLoadDoesNotBlockTheNextOne) {
  fs::create_directories(StoredBundle());
  host->StartCoroutine(BundleManager::LoadData({}));
  EXPECT_TRUE(BundleManager::IsLoadingDataBundle());
  host->StopAllCoroutines();
  // No frame runs between the stop and this check, so stopping must itself clear the flag.
  EXPECT_FALSE(BundleManager::IsLoadingDataBundle());
  int finished = 0;
  host->StartCoroutine(BundleManager::LoadData([&] { ++finished; }));
  runtime->RunFrames(2);
  EXPECT_EQ(finished, 1);
}

TEST_F(BundleManagerTest, UnloadingBundles) {
  auto bundle = DataBundle::FromArchive(TarEntry("A.txt", "abc"), "test");
  ASSERT_NE(bundle, nullptr);
  auto held = bundle->LoadAsset("A");
  // While this switch is off, unloading is refused and the assets stay. It is static, so it has to
  // be turned on again before the test ends.
  BundleManager::IsCanUnloadBundle = false;
  EXPECT_FALSE(BundleManager::UnloadBundle(bundle, true));
  EXPECT_NE(bundle->LoadAsset("A"), nullptr);
  BundleManager::IsCanUnloadBundle = true;
  EXPECT_TRUE(BundleManager::UnloadBundle(bundle, true));
  // Having nothing to unload counts as success.
  EXPECT_TRUE(BundleManager::UnloadBundle(nullptr, false));
  EXPECT_EQ(bundle->LoadAsset("A"), nullptr);
  EXPECT_EQ(held->bytes, "abc");  // what a caller holds stays valid
}

}  // namespace
