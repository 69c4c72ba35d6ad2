/*
 * Checks the kicker's animation clips at three levels: the shipped text files, the clips loaded
 * from them, and the parser's messages on small broken texts. The file tests start from
 * KickerClipNames, turn each name into a path, load the text and pass it to ParseClipText with the
 * skeleton's bone names. The parser returns a clip or nothing and adds its faults to a list the
 * caller owns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/characters/ClipText.h"
#include "content/characters/Kicker.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace {

// The bone names in skeleton order. The order matters: a parsed key stores its rotations by
// position in this list.
std::vector<std::string> Bones() {
  std::vector<std::string> names;
  for (const engine::BoneDef& bone : content::KickerBones()) names.push_back(bone.name);
  return names;
}

// The functions the kicker's animator answers (PlayerAnimator).
const std::set<std::string> kAnimatorFunctions = {"OnAnimationSpeedChange", "OnSwingMethodCalled", "RandomNextIdel"};

}  // namespace

// Every shipped clip file reads without a fault, and is the clip of its name; a file in the folder
// that no clip reads is an error too. Faults are printed as FILE:LINE: what.
TEST(KickerClipFiles, EveryFileReadsCleanly) {
  const std::vector<std::string> bones = Bones();
  // File names that the clip list accounts for, filled by the first loop and compared with the
  // folder's contents in the second.
  std::set<std::string> expected;
  for (const std::string& name : content::KickerClipNames()) {
    SCOPED_TRACE(name);
    const std::string path = content::KickerClipPath(name);
    // The clip path has no extension, so .txt is added here and in the messages.
    expected.insert(std::filesystem::path(path).filename().string() + ".txt");
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    ASSERT_TRUE(text) << path << ".txt is missing from the data folders";
    std::vector<std::string> errors;
    const std::optional<content::ClipText> clip = content::ParseClipText(*text, path + ".txt", bones, errors);
    // Reported before the assertion below, so that a file which gives no clip still prints all its
    // faults and not just that it failed.
    for (const std::string& error : errors) ADD_FAILURE() << error;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    // The parser is given bone names but no function names and accepts any event name, such as Go
    // in the tests below. A misspelt function is therefore caught only here.
    for (const content::ClipEventText& e : clip->events)
      EXPECT_TRUE(kAnimatorFunctions.count(e.function))
          << path << ".txt:" << e.line << ": the animator has no function " << e.function;
  }
  // The folder the clips were read from: the one that holds the first clip.
  const auto first = engine::Resources::FindText(content::KickerClipPath(content::KickerClipNames().front()));
  // Checked before the path is used; without a found file there is no folder to walk.
  ASSERT_TRUE(first);
  const auto folder = first->parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".txt") {
      // The other direction: the loop above finds clips without a file, this one finds text files
      // without a clip, such as one left behind after a rename.
      EXPECT_TRUE(expected.count(entry.path().filename().string()))
          << entry.path() << " is not one of the kicker's clips (KickerClipNames)";
    }
}

// The loaded clips: all of them, complete, the kick once with one strike and the idles looping.
TEST(KickerClipFiles, TheCharacterGetsEveryClip) {
  // Must exist before the clips are first asked for here, so that what loading logs is counted by
  // the last check.
  engine::LogCapture log;
  const auto& clips = content::KickerClips();
  ASSERT_EQ(clips.size(), content::KickerClipNames().size());
  for (size_t i = 0; i < clips.size(); ++i) {
    // The loaded clips keep the order of the name list. The checks below rely on it: the first is
    // the kick, the rest are idles.
    EXPECT_EQ(clips[i]->Name(), content::KickerClipNames()[i]);
    for (const engine::BoneDef& bone : content::KickerBones())
      EXPECT_NE(clips[i]->FindBone(bone.name), nullptr) << clips[i]->Name() << " " << bone.name;
  }
  EXPECT_EQ(clips.front()->Name(), "faqiu");
  EXPECT_EQ(clips.front()->wrapMode, engine::AnimationWrapMode::Once);
  // Exactly one strike event: with none the swing would never be called, with two it would be
  // called twice in one kick.
  EXPECT_EQ(std::count_if(clips.front()->Events().begin(), clips.front()->Events().end(),
                          [](const engine::AnimationEvent& e) { return e.functionName == "OnSwingMethodCalled"; }),
            1);
  // The strike time in seconds; moving the strike event in the clip file means changing this
  // number as well.
  EXPECT_FLOAT_EQ(content::KickerStrikeTime(), 0.6f);
  for (size_t i = 1; i < clips.size(); ++i) EXPECT_EQ(clips[i]->wrapMode, engine::AnimationWrapMode::Loop);
  EXPECT_EQ(log.Count("kicker clips"), 0);
}

// Each fault names the file and the line it is on.
TEST(KickerClipText, FaultsNameTheFileAndLine) {
  const std::vector<std::string> bones = {"Hips", "Spine"};
  // The smallest complete clip: two keys, each with an offset and a line for both bones. The
  // broken texts below each depart from this shape.
  const std::string good =
      "clip test\nwrap loop\nevent 0.5 Go 2\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\n  Spine 1 2 3\n"
      "key 1\n  offset 0 0.1 0\n  Hips 0 5 0\n  Spine 0 0 0\n";
  {
    std::vector<std::string> errors;
    const auto clip = content::ParseClipText(good, "t.txt", bones, errors);
    ASSERT_TRUE(clip) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(clip->keys.size(), 2u);
    // Index 1 is Spine, the second name in the bones list, whose line under key 0 reads 1 2 3.
    EXPECT_EQ(clip->keys[0].degrees[1], engine::Vec3(1, 2, 3));
    EXPECT_EQ(clip->keys[1].offset, engine::Vec3(0, 0.1f, 0));
    ASSERT_EQ(clip->events.size(), 1u);
    // The 2 that follows the function name on the event line.
    EXPECT_EQ(clip->events[0].number, 2.0f);
  }
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"no clip line", "wrap loop\n", "t.txt:1: the file must start with 'clip NAME'"},
      {"unknown bone", "clip a\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\n  Spline 0 0 0\n",
       "t.txt:5: unknown bone 'Spline'"},
      {"missing bone",
       "clip a\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\nkey 1\n  offset 0 0 0\n  Hips 0 0 0\n  Spine 0 0 0\n",
       "t.txt:2: the key at 0 lacks Spine"},
      {"missing offset", "clip a\nkey 0\n  Hips 0 0 0\n  Spine 0 0 0\n", "t.txt:2: the key at 0 lacks offset"},
      {"bone twice", "clip a\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\n  Hips 1 0 0\n", "t.txt:5: bone Hips twice"},
      {"first key not at 0", "clip a\nkey 0.5\n", "t.txt:2: the first key must be at time 0"},
      {"time going back", "clip a\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\n  Spine 0 0 0\nkey 0\n",
       "t.txt:6: key time 0 is not after the key before (0)"},
      {"bad number", "clip a\nkey 0\n  offset 0 0 x\n", "t.txt:3: bad number 'x'"},
      {"not finite", "clip a\nkey 0\n  offset 0 0 inf\n", "t.txt:3: bad number 'inf'"},
      {"wrong count", "clip a\nkey 0\n  Hips 0 0\n", "t.txt:3: Hips takes X Y Z"},
      {"bad wrap", "clip a\nwrap sometimes\n", "t.txt:2: wrap takes 'once' or 'loop'"},
      {"event past the end",
       "clip a\nevent 3 Go\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\n  Spine 0 0 0\n"
       "key 1\n  offset 0 0 0\n  Hips 0 0 0\n  Spine 0 0 0\n",
       "t.txt:2: event Go at 3 is past the clip's end (1)"},
      {"one key only", "clip a\nkey 0\n  offset 0 0 0\n  Hips 0 0 0\n  Spine 0 0 0\n",
       "a clip needs at least two keys"},
      {"bone before a key", "clip a\n  Hips 0 0 0\n", "t.txt:2: 'Hips' before the first key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors;
    EXPECT_FALSE(content::ParseClipText(c.text, "t.txt", bones, errors));
    ASSERT_FALSE(errors.empty());
    // The expected fault need only be among those reported, since a short text can have several:
    // the one with key 0.5 also lacks an offset, both bones and a second key.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::string& e) { return e.find(c.error) != std::string::npos; }))
        << "got: " << errors.front();
  }
}
