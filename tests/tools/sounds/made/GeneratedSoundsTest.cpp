#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "apps/tools/sounds/Loudness.h"
#include "apps/tools/sounds/ScoreParser.h"
#include "apps/tools/sounds/Targets.h"
#include "engine/audio/AudioClip.h"

namespace {

namespace fs = std::filesystem;
const fs::path kFolder = LONGSHOT_SOUNDS_DIR;

// A decoded file as the tool's signal type, so the tool's own meter can measure it.
sounds::Signal AsSignal(const engine::AudioClip& clip) {
  sounds::Signal s = sounds::Signal::Silence(0.0, clip.Channels(), clip.Frequency());
  s.samples.reserve(clip.Samples().size());
  for (int16_t v : clip.Samples()) s.samples.push_back(v / 32768.0f);
  return s;
}

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
  int channels;
};
// Every sound with the length it may have: effects under a second, the fanfares (Finish,
// Unlock, NewRecord) longer, the music a loop of half a minute to a minute.
const Expected kSounds[] = {
    {"Bgm", 30.0, 60.0, 2},     {"Button", 0.02, 0.15, 1},   {"Finish", 1.0, 3.5, 1},  {"Gold", 0.3, 1.0, 1},
    {"Hit", 0.15, 0.6, 1},      {"Unlock", 1.0, 3.5, 1},     {"Upgrade", 0.4, 1.0, 1}, {"Upspring", 0.1, 0.5, 1},
    {"Perfect", 0.3, 1.0, 1},   {"CarDestroy", 0.5, 1.0, 1}, {"Bouncer", 0.3, 1.0, 1}, {"GoldGet", 0.15, 0.7, 1},
    {"NewRecord", 1.5, 3.5, 1},
};

class GeneratedSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(kFolder / "sounds.json");
    ASSERT_TRUE(in) << (kFolder / "sounds.json") << " is missing: the build did not make the sounds";
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded());
    for (const auto& entry : table["sounds"]) entries[entry["name"].get<std::string>()] = entry;
    for (const Expected& e : kSounds) {
      if (!entries.count(e.name)) continue;
      clips[e.name] = engine::AudioClip::Load((kFolder / entries[e.name]["file"].get<std::string>()).string());
    }
  }
  static void TearDownTestSuite() { clips.clear(); }

  static std::map<std::string, nlohmann::json> entries;
  static std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
};
std::map<std::string, nlohmann::json> GeneratedSounds::entries;
std::map<std::string, std::shared_ptr<engine::AudioClip>> GeneratedSounds::clips;

TEST_F(GeneratedSounds, EverySoundIsThereAndDecodes) {
  std::set<std::string> listed;
  for (const auto& [name, entry] : entries) listed.insert(name);
  std::set<std::string> expected;
  for (const Expected& e : kSounds) expected.insert(e.name);
  EXPECT_EQ(listed, expected);
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(entries.count(e.name));
    const std::string file = entries[e.name]["file"];
    EXPECT_TRUE(file == std::string(e.name) + ".ogg" || file == std::string(e.name) + ".wav") << file;
    // Only the one file for each sound.
    const std::string other = file.ends_with(".ogg") ? std::string(e.name) + ".wav" : std::string(e.name) + ".ogg";
    EXPECT_FALSE(fs::exists(kFolder / other));
    EXPECT_EQ(fs::file_size(kFolder / file), entries[e.name]["bytes"].get<uint64_t>());
    const auto& clip = clips[e.name];
    ASSERT_TRUE(clip) << "cannot be decoded";
    EXPECT_EQ(clip->Channels(), e.channels);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Frames(), entries[e.name]["frames"].get<int64_t>());
  }
}

TEST_F(GeneratedSounds, LengthsAreWithinTheirBounds) {
  for (const Expected& e : kSounds) {
    const auto& clip = clips[e.name];
    ASSERT_TRUE(clip) << e.name;
    EXPECT_GE(clip->Length(), e.minSeconds) << e.name;
    EXPECT_LE(clip->Length(), e.maxSeconds) << e.name;
  }
}

TEST_F(GeneratedSounds, LoudnessIsMatched) {
  // Measured on the decoded files: the effects together, the music a little lower.
  for (const Expected& e : kSounds) {
    const auto& clip = clips[e.name];
    ASSERT_TRUE(clip) << e.name;
    const sounds::Signal s = AsSignal(*clip);
    const double target = std::string(e.name) == sounds::kMusicName ? sounds::kMusicLoudness : sounds::kEffectLoudness;
    EXPECT_NEAR(sounds::Loudness(s), target, 0.5) << e.name;
    // Nothing clips: the encoder's overshoot stays under full scale.
    EXPECT_LT(sounds::Peak(s), 0.999f) << e.name;
  }
}

TEST_F(GeneratedSounds, EffectsAreNotSilentAndStartAndEndCleanly) {
  for (const Expected& e : kSounds) {
    if (std::string(e.name) == sounds::kMusicName) continue;
    const auto& clip = clips[e.name];
    ASSERT_TRUE(clip) << e.name;
    const sounds::Signal s = AsSignal(*clip);
    // Sound over most of its first tenth: no long silent lead-in before the effect is heard.
    const int64_t lead = std::min<int64_t>(s.Frames(), 4410);
    float early = 0.0f;
    for (int64_t f = 0; f < lead; ++f) early = std::max(early, std::fabs(s.At(f, 0)));
    EXPECT_GT(early, 0.1f) << e.name << " is silent at its start";
    // No click where it starts or stops: it begins from near silence, not on the crest of a
    // wave (a tone cut in at a random point starts at 0.64 of its peak on average), and ends
    // faded out.
    float opening = 0.0f;
    for (int64_t f = 0; f < std::min<int64_t>(s.Frames(), 220); ++f) opening = std::max(opening, std::fabs(s.At(f, 0)));
    EXPECT_LT(std::fabs(s.samples.front()), 0.15f * opening) << e.name;
    EXPECT_LT(std::fabs(s.samples.back()), 0.02f) << e.name;
  }
}

TEST_F(GeneratedSounds, TheMusicIsTheScoresLoopAndItsSeamIsSmooth) {
  const auto& clip = clips[sounds::kMusicName];
  ASSERT_TRUE(clip);
  const auto parsed = sounds::ScoreParser::ParseFile(std::string(LONGSHOT_SOUND_SCORES) + "/Bgm.score");
  ASSERT_TRUE(parsed.score) << parsed.error;
  ASSERT_TRUE(parsed.score->loopBars);
  const double loopSeconds = *parsed.score->LoopBeats() * parsed.score->SecondsPerBeat();
  EXPECT_EQ(clip->Frames(), std::llround(loopSeconds * 44100));

  const sounds::Signal s = AsSignal(*clip);
  const int64_t n = s.Frames();
  // The loop played twice over, around its seam: 5 ms either side.
  const int64_t window = 220;
  auto around = [&](int64_t i, int c) { return i < 0 ? s.At(n + i, c) : s.At(i, c); };
  auto level = [&](int64_t from, int64_t frames) {
    double sum = 0.0;
    for (int64_t f = from; f < from + frames; ++f)
      for (int c = 0; c < s.channels; ++c) sum += std::pow(around(f, c), 2);
    return 10.0 * std::log10(sum / static_cast<double>(frames * s.channels));
  };
  for (int c = 0; c < s.channels; ++c) {
    // Each sample continues the line of the two before it about as well across the seam as
    // anywhere near it. A loop cut off at its end jumps towards silence here (3 to 4 times the
    // usual miss on this music); the folded loop misses by less than half the usual.
    auto miss = [&](int64_t i) { return std::fabs(around(i, c) - 2.0 * around(i - 1, c) + around(i - 2, c)); };
    double usual = 0.0;
    int count = 0;
    for (int64_t i = -window; i < window; ++i)
      if (i != 0 && i != 1) usual += std::pow(miss(i), 2), ++count;
    usual = std::sqrt(usual / count);
    EXPECT_LT(miss(0), 2.5 * usual) << "channel " << c;
    EXPECT_LT(miss(1), 2.5 * usual) << "channel " << c;
  }
  // The start carries what still rings at the end: a loop rendered from silence and cut would
  // start about 18 dB down in its first millisecond.
  EXPECT_NEAR(level(0, 44), level(-44, 44), 10.0) << "the first millisecond against the last";
  // And it neither fades out into the seam nor in after it: the tenth of a second on either
  // side is within 10 dB of the whole loop's level.
  const int64_t tenth = 4410;
  const double whole = level(0, n);
  EXPECT_NEAR(level(-tenth, tenth), whole, 10.0) << "before the seam";
  EXPECT_NEAR(level(0, tenth), whole, 10.0) << "after the seam";
}

}  // namespace
