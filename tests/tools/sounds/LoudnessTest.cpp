#include <gtest/gtest.h>

#include <cmath>

#include "SoundTestSupport.h"
#include "apps/tools/sounds/Loudness.h"
#include "apps/tools/sounds/Noise.h"

using sound_test::Sine;
using sounds::Loudness;
using sounds::Signal;

namespace {

TEST(Loudness, MatchesTheStandardsReferenceTone) {
  // A full-scale 997 Hz sine reads -3.01; every halving of the amplitude 6.02 less; a second
  // channel carrying the same adds 3.01.
  struct Case {
    float amplitude;
    int channels;
    double expected;
  };
  const Case cases[] = {{1.0f, 1, -3.01}, {0.5f, 1, -9.03}, {0.1f, 1, -23.01}, {0.5f, 2, -6.02}};
  for (const Case& c : cases)
    EXPECT_NEAR(Loudness(Sine(997.0, 2.0, c.amplitude, c.channels)), c.expected, 0.05)
        << c.amplitude << " on " << c.channels;
}

TEST(Loudness, WeighsLowAndHighFrequenciesAsTheEarDoes) {
  // The K-weighting: deep bass counts less, presence more.
  const double mid = Loudness(Sine(997.0, 1.0, 0.5f));
  EXPECT_LT(Loudness(Sine(30.0, 1.0, 0.5f)), mid - 1.0);
  EXPECT_GT(Loudness(Sine(4000.0, 1.0, 0.5f)), mid + 2.0);
}

TEST(Loudness, SilenceAndShortSounds) {
  EXPECT_DOUBLE_EQ(Loudness(Signal::Silence(1.0)), -70.0);
  EXPECT_DOUBLE_EQ(Loudness(Signal::Silence(0.0)), -70.0);
  // A sound shorter than a block is measured as one block with silence around it: 50 ms of tone
  // reads 3 dB under the same tone held.
  EXPECT_NEAR(Loudness(Sine(997.0, 0.05, 0.5f)), -9.03 - 3.01, 0.1);
}

TEST(Loudness, GatesOutTheQuietStretches) {
  // Half a second of tone followed by three seconds of near silence still reads as the tone.
  Signal s = Sine(997.0, 0.5, 0.5f);
  sounds::MixInto(s, Sine(997.0, 3.0, 0.0005f), 0.5);
  EXPECT_NEAR(Loudness(s), -9.03, 0.5);
}

TEST(Normalise, ReachesTheTargetWithoutPassingTheCeiling) {
  struct Case {
    const char* what;
    Signal signal;
  };
  // A spiky signal: quiet noise with a few single-sample spikes, which only the limiter can fit.
  Signal spiky = Signal::Silence(0.5);
  sounds::Noise noise(7);
  for (float& v : spiky.samples) v = 0.02f * noise.Sample();
  for (int i = 1; i < 5; ++i) spiky.samples[static_cast<size_t>(i * 4000)] = 0.9f;
  Case cases[] = {
      {"a quiet tone", Sine(440.0, 1.0, 0.01f)},
      {"a loud tone", Sine(440.0, 1.0, 0.99f)},
      {"spikes", spiky},
      {"a stereo tone", Sine(440.0, 1.0, 0.05f, 2)},
  };
  for (Case& c : cases) {
    const double reached = sounds::Normalise(c.signal, {-16.0, 0.89f, false});
    EXPECT_NEAR(reached, -16.0, 0.05) << c.what;
    EXPECT_NEAR(Loudness(c.signal), reached, 1e-9) << c.what;
    EXPECT_LE(sounds::Peak(c.signal), 0.89f + 1e-6f) << c.what;
  }
  Signal silence = Signal::Silence(1.0);
  EXPECT_DOUBLE_EQ(sounds::Normalise(silence, {}), -70.0);
  EXPECT_FLOAT_EQ(sounds::Peak(silence), 0.0f);
}

TEST(Limit, KeepsQuietSamplesAndSmoothsAroundPeaks) {
  Signal s = Sine(220.0, 0.5, 0.4f);
  const Signal before = s;
  sounds::Limit(s, 0.89f, false);
  EXPECT_EQ(s.samples, before.samples);

  // A burst over the ceiling: limited, and the gain moves smoothly (no sample-to-sample step
  // larger than the sine's own).
  Signal loud = Sine(220.0, 0.5, 0.4f);
  for (int64_t f = 11025; f < 13230; ++f) loud.samples[static_cast<size_t>(f)] *= 3.0f;
  sounds::Limit(loud, 0.89f, false);
  EXPECT_LE(sounds::Peak(loud), 0.89f);
  double largestStep = 0.0;
  for (size_t i = 1; i < loud.samples.size(); ++i)
    largestStep = std::max(largestStep, std::fabs(double(loud.samples[i]) - loud.samples[i - 1]));
  EXPECT_LT(largestStep, 2.0 * M_PI * 220.0 / 44100.0 * 0.89 * 1.2);
}

TEST(Limit, ALoopIsLimitedAcrossItsSeam) {
  // A loud stretch right at the start of a loop: the limiter's gain is already down at the end
  // (it looks ahead across the seam), so the seam does not jump.
  Signal s = Sine(441.0, 1.0, 0.5f);  // a whole number of cycles: the sine itself is seamless
  for (int64_t f = 0; f < 2000; ++f) s.samples[static_cast<size_t>(f)] *= 2.5f;
  sounds::Limit(s, 0.89f, true);
  EXPECT_LE(sounds::Peak(s), 0.89f);
  const double seam = std::fabs(double(s.samples.front()) - s.samples.back());
  EXPECT_LT(seam, 2.0 * M_PI * 441.0 / 44100.0 * 0.89 * 1.2);
}

}  // namespace
