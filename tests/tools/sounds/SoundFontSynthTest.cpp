#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SoundTestSupport.h"
#include "apps/tools/sounds/Loudness.h"
#include "apps/tools/sounds/ScoreParser.h"
#include "apps/tools/sounds/SoundFontSynth.h"

using sound_test::Strength;
using sounds::Score;
using sounds::ScoreParser;
using sounds::Signal;
using sounds::SoundFontSynth;

namespace {

// The SoundFont loads once for the whole suite (it is large).
class SoundFontSynthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    synth = SoundFontSynth::Open(LONGSHOT_GM_SOUNDFONT, error).release();
    ASSERT_NE(synth, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete synth;
    synth = nullptr;
  }

  static Signal Render(const std::string& text, std::string* errorOut = nullptr) {
    const auto parsed = ScoreParser::Parse(text, "test.score");
    EXPECT_TRUE(parsed.score) << parsed.error;
    std::string error;
    Signal s = synth->Render(*parsed.score, error);
    if (errorOut)
      *errorOut = error;
    else
      EXPECT_EQ(error, "");
    return s;
  }

  static SoundFontSynth* synth;
};
SoundFontSynth* SoundFontSynthTest::synth = nullptr;

TEST_F(SoundFontSynthTest, PlaysTheWrittenNote) {
  // A4 on a flute: 440 Hz sounds, the semitones either side do not.
  const Signal s =
      Render("tempo 60\ntail 0.5\ninstrument f program 74 reverb 0 chorus 0\npattern p\nA4:1\nend\nat 1 f p\n");
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.rate, 44100);
  const int64_t from = 4410, frames = 22050;  // the steady middle of the note
  const double a = Strength(s, 440.0, from, frames);
  EXPECT_GT(a, 5.0 * Strength(s, 415.3, from, frames));
  EXPECT_GT(a, 5.0 * Strength(s, 466.2, from, frames));
  // Ends after the note (0.9 s), and no later than its tail allows.
  EXPECT_GT(s.Seconds(), 0.9);
  EXPECT_LE(s.Seconds(), 1.4);
}

TEST_F(SoundFontSynthTest, ALoopIsExactlyItsLengthWithTheRingOutFoldedIn) {
  // One bar at 126 bpm is 84000 frames. The chord starts on the last beat and is held for two,
  // so its second half (and its ring-out) sounds at the start of the loop.
  const Signal s =
      Render("tempo 126\nloop 1\ntail 2\ninstrument p program 1 reverb 0\npattern c\nr:3 C4+E4+G4:2\nend\nat 1 p c\n");
  ASSERT_EQ(s.Frames(), 84000);
  Signal start = s, middle = s;
  start.samples.assign(s.samples.begin(), s.samples.begin() + 2 * 10000);
  middle.samples.assign(s.samples.begin() + 2 * 30000, s.samples.begin() + 2 * 40000);
  EXPECT_GT(sounds::Loudness(start), -40.0);
  EXPECT_GT(sounds::Loudness(start), sounds::Loudness(middle) + 20.0);
}

TEST_F(SoundFontSynthTest, DrumsAndTheSameScoreTwice) {
  const std::string text = "tempo 120\ntail 1\ninstrument k percussion\npattern b\nkick:1 snare:1\nend\nat 1 k b\n";
  const Signal first = Render(text);
  EXPECT_GT(sounds::Loudness(first), -40.0);
  // Nothing of one render carries into the next: the same score gives the same samples.
  Render("tempo 120\ninstrument p program 49\npattern x\nC3+G3:4\nend\nat 1 p x\n");
  EXPECT_EQ(Render(text).samples, first.samples);
}

TEST_F(SoundFontSynthTest, SaysWhichProgramTheSoundFontLacks) {
  std::string error;
  Render("instrument odd program 3 bank 99\npattern p\nC4:1\nend\nat 1 odd p\n", &error);
  EXPECT_EQ(error, "the SoundFont has no program 3 (bank 99) for instrument 'odd'");
}

TEST(SoundFontSynthOpen, ReportsAFileThatIsNoSoundFont) {
  std::string error;
  EXPECT_EQ(SoundFontSynth::Open("/nonexistent/font.sf2", error), nullptr);
  EXPECT_EQ(error, "/nonexistent/font.sf2: not a SoundFont FluidSynth can load");
}

}  // namespace
