// The game scene's sound sources: every sound the build makes, found in the data folders and set
// in the manager's field of its name; a missing file leaves its effect absent with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "content/ContentRegistry.h"
#include "content/sound/SoundRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/DataFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/presentation/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioSource;

// Each test gets its own temporary folder, but silence, preferences and the data folder list are
// process-wide settings, so SetUp and TearDown reset them around every case.
class SoundRigTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::AudioSystem::SetSilent(true);
    engine::PlayerPrefs::Close();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    // The folder list outlives the fixture. Left as it was, it would point later tests at the
    // folders deleted below.
    engine::DataFolders::Set({});
    engine::PlayerPrefs::Close();
    // The error_code overload reports trouble instead of throwing, and a test that never created
    // the folder simply removes nothing.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Returns the inner Sounds folder to write into, while the tests register its parent: the loader
  // adds "Sounds" itself.
  fs::path Folder(const std::string& name) {
    const fs::path folder = dir / name / "Sounds";
    fs::create_directories(folder);
    return folder;
  }
  static void WriteTone(const fs::path& file, float seconds) {
    // Mono at 8000 samples a second, so 0.1 s becomes 800 samples. The length is what later tells
    // one file from another.
    auto clip =
        engine::AudioClip::FromSamples("tone", std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f), 1, 8000);
    // A fatal assertion needs a void function and leaves only this helper; the calling test
    // carries on.
    ASSERT_TRUE(clip->SaveWav(file.string()));
  }
  fs::path dir = fs::temp_directory_path() / ("sound_rig_" + std::to_string(std::random_device{}()));
};

TEST_F(SoundRigTest, TheSceneHasEverySoundTheBuildMakes) {
  content::RegisterAll();
  SoundManager* m = content::BuildSound(runtime->Scenes().ActiveScene());
  // Pairs each object name with the address of the manager's field, so a source wired to the wrong
  // field fails the name check below.
  const struct {
    const char* name;
    engine::Ref<AudioSource>* field;
  } sources[] = {{"Bgm", &m->Bgm},
                 {"Button", &m->Button},
                 {"Finish", &m->Finish},
                 {"Gold", &m->Gold},
                 {"Hit", &m->Hit},
                 {"Unlock", &m->Unlock},
                 {"Upgrade", &m->Upgrade},
                 {"Upspring", &m->Upspring},
                 {"Perfect", &m->Perfect},
                 {"CarDestroy", &m->CarDestroy},
                 {"Bouncer", &m->Bouncer},
                 {"GoldGet", &m->GoldGet},
                 {"NewRecord", &m->NewRecord}};
  for (const auto& s : sources) {
    SCOPED_TRACE(s.name);
    AudioSource* source = s.field->Get();
    ASSERT_NE(source, nullptr) << "not found in\n" << engine::DataFolders::Describe();
    EXPECT_EQ(source->gameObject().Name(), s.name);
    EXPECT_EQ(source->gameObject().transform().Parent(), &m->transform());
    ASSERT_TRUE(source->Clip());
    EXPECT_GT(source->Clip()->Length(), 0.05f);
    // Compared as a std::string because == on two char pointers would compare addresses. Only the
    // music may loop and start by itself.
    const bool music = std::string(s.name) == "Bgm";
    EXPECT_EQ(source->Loop(), music);
    EXPECT_EQ(source->PlayOnAwake(), music);
    // This holds for Bgm too, despite its PlayOnAwake, because its object is still inactive.
    EXPECT_FALSE(source->IsPlaying());
  }
  // The music waits, silent, for the loading screen to go.
  EXPECT_FALSE(m->Bgm.Get()->gameObject().ActiveSelf());
  EXPECT_EQ(m->Bgm.Get()->Volume(), 0.0f);
  EXPECT_GT(m->Bgm.Get()->Clip()->Length(), 30.0f);
}

TEST_F(SoundRigTest, ASoundIsReadFromTheFirstFolderThatHoldsItAsOggOrWav) {
  const fs::path first = Folder("first"), second = Folder("second");
  WriteTone(first / "Button.wav", 0.1f);
  // Same name, different length: reading 0.1 s rather than 0.3 s proves that the first folder won.
  // Hit exists only in the second, so finding it proves that the search moves on.
  WriteTone(second / "Button.wav", 0.3f);
  WriteTone(second / "Hit.wav", 0.2f);
  engine::DataFolders::Set({{dir / "first", "first"}, {dir / "second", "second"}});
  auto button = content::LoadSound("Button");
  ASSERT_TRUE(button);
  EXPECT_NEAR(button->Length(), 0.1f, 1e-3f);
  auto hit = content::LoadSound("Hit");
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->Length(), 0.2f, 1e-3f);
}

TEST_F(SoundRigTest, AMissingSoundIsNamedOnceWithTheFoldersSearched) {
  Folder("empty");
  engine::DataFolders::Set({{dir / "empty", "test folder"}});
  // Capture starts after the folders are set, so the count of one covers just the lines logged
  // from here on.
  engine::LogCapture log;
  EXPECT_EQ(content::LoadSound("Hit"), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("Sounds/Hit.ogg"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("test folder"), std::string::npos) << log.Lines()[0].text;
}

}  // namespace
