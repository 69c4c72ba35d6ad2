/*
 * Checks the sound tool's way from samples to a file: Vorbis encoding, the choice between WAV and
 * Ogg, and the folding of loops. Written files are loaded back through the engine's own AudioClip,
 * so the tests judge what the game would play. The writing cases work in the fixture's `dir`; the
 * folding cases stay in memory on interleaved samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "SoundTestSupport.h"
#include "apps/tools/sounds/LoopFold.h"
#include "apps/tools/sounds/SoundWriter.h"
#include "apps/tools/sounds/VorbisEncoder.h"
#include "engine/audio/AudioClip.h"

using sound_test::Sine;
using sounds::Signal;

namespace {

namespace fs = std::filesystem;

class Encoding : public sound_test::TempFolderTest {};

TEST_F(Encoding, VorbisKeepsTheSoundAndItsExactLength) {
  for (int channels : {1, 2}) {
    // 1.234 s is about 54,419 frames, no multiple of a Vorbis block size, so padding at the end
    // would show in the frame count.
    const Signal tone = Sine(440.0, 1.234, 0.5f, channels);
    std::string error;
    const auto bytes = sounds::VorbisEncoder::Encode(tone, 0.4f, "Tone", error);
    ASSERT_FALSE(bytes.empty()) << error;
    const fs::path file = dir / ("tone" + std::to_string(channels) + ".ogg");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto clip = engine::AudioClip::Load(file.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), channels);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Frames(), tone.Frames());
    // The decoded samples follow the original closely.
    double error2 = 0.0, power = 0.0;
    for (size_t i = 0; i < tone.samples.size(); ++i) {
      const double d = clip->Samples()[i] / 32767.0 - tone.samples[i];
      error2 += d * d, power += double(tone.samples[i]) * tone.samples[i];
    }
    // Error power relative to signal power in decibels: below -25 dB the error carries less than
    // about 0.32% of the tone's power.
    EXPECT_LT(10.0 * std::log10(error2 / power), -25.0) << channels << " channels";
  }
}

// Byte equality also rules out an Ogg stream serial number that varies between encodings.
TEST_F(Encoding, TheSameSamplesGiveTheSameBytes) {
  std::string error;
  const Signal tone = Sine(330.0, 0.5, 0.3f, 2);
  EXPECT_EQ(sounds::VorbisEncoder::Encode(tone, 0.3f, "A", error),
            sounds::VorbisEncoder::Encode(tone, 0.3f, "A", error));
}

TEST_F(Encoding, TheWriterPicksTheSmallerFormatAndRemovesTheOther) {
  std::string error;
  // 20 ms is smaller as plain samples than Vorbis's headers; a second of tone is not.
  const auto tick = sounds::SoundWriter::Write(dir, "Tick", Sine(1000.0, 0.02, 0.5f), 0.4f, error);
  ASSERT_TRUE(tick) << error;
  EXPECT_EQ(tick->file, dir / "Tick.wav");
  // A 44-byte header, then 0.02 s × 44100 = 882 mono frames of two bytes: 1808 bytes.
  EXPECT_EQ(tick->bytes, 44u + 882u * 2u);

  // A leftover of the format that will lose; kept, it would leave two files for one sound.
  std::ofstream(dir / "Tone.wav") << "an earlier run's file";
  const auto tone = sounds::SoundWriter::Write(dir, "Tone", Sine(440.0, 1.0, 0.5f), 0.4f, error);
  ASSERT_TRUE(tone) << error;
  EXPECT_EQ(tone->file, dir / "Tone.ogg");
  EXPECT_LT(tone->bytes, 44u + 44100u * 2u);
  EXPECT_EQ(tone->bytes, fs::file_size(dir / "Tone.ogg"));
  EXPECT_FALSE(fs::exists(dir / "Tone.wav"));
  EXPECT_FALSE(fs::exists(dir / "Tone.ogg.tmp"));
  for (const char* name : {"Tick.wav", "Tone.ogg"}) EXPECT_TRUE(engine::AudioClip::Load((dir / name).string()));
}

TEST_F(Encoding, TheWriterReportsAFolderItCannotWrite) {
  std::string error;
  EXPECT_FALSE(sounds::SoundWriter::Write(dir / "missing", "Tone", Sine(440.0, 1.0, 0.5f), 0.4f, error));
  // The error names the temporary file, as that is the one being written when the folder turns out
  // to be missing.
  EXPECT_NE(error.find((dir / "missing" / "Tone.ogg.tmp").string()), std::string::npos) << error;
}

TEST(FoldLoop, AddsWhatRingsPastTheEndOntoTheStart) {
  Signal s = Signal::Silence(0.0, 2);
  // Ten frames of a four-frame loop: frames 4..9 land on 0..3, 0..1 again.
  for (int f = 0; f < 10; ++f) s.samples.insert(s.samples.end(), {float(f), float(-f)});
  // Frame 0 collects 0 + 4 + 8 = 12 and frame 3 collects 3 + 7 = 10. The second channel holds the
  // negated values, so mixing up the channels would flip a sign.
  sounds::FoldLoop(s, 4);
  ASSERT_EQ(s.Frames(), 4);
  const float expected[] = {0 + 4 + 8, 1 + 5 + 9, 2 + 6, 3 + 7};
  for (int f = 0; f < 4; ++f) {
    EXPECT_FLOAT_EQ(s.At(f, 0), expected[f]);
    EXPECT_FLOAT_EQ(s.At(f, 1), -expected[f]);
  }
  // Shorter than the loop: padded with silence.
  Signal shortOne = Signal::Silence(0.0);
  shortOne.samples = {1.0f, 2.0f};
  sounds::FoldLoop(shortOne, 4);
  EXPECT_EQ(shortOne.samples, (std::vector<float>{1.0f, 2.0f, 0.0f, 0.0f}));
}

TEST(FoldLoop, ANoteHeldAcrossTheEndLeavesNoSeam) {
  // A tone that starts a quarter into a one-second loop and rings on for a second and a half,
  // rendered from silence: folded, it plays on unbroken across the seam.
  const int64_t loop = 44100;
  Signal render = Signal::Silence(2.0);
  const Signal tone = Sine(441.0, 1.5, 0.5f);
  sounds::MixInto(render, tone, 0.25);
  sounds::FoldLoop(render, loop);
  const double step = 2.0 * M_PI * 441.0 / 44100.0 * 0.5;  // the tone's own largest step
  // The last and first samples are neighbours when the loop repeats, so they may differ by no more
  // than one step of the tone, about 0.0314, plus 1% slack.
  EXPECT_LT(std::fabs(double(render.samples.front()) - render.samples.back()), step * 1.01);
  // An eighth into the loop only the folded tail sounds, since the tone itself starts at a
  // quarter. That tail is the tone at 0.75 + 0.125 = 0.875 s.
  EXPECT_NEAR(render.samples[static_cast<size_t>(loop / 8)], tone.samples[static_cast<size_t>(loop * 3 / 4 + loop / 8)],
              1e-6);
}

}  // namespace
