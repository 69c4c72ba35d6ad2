#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "apps/tools/sounds/Signal.h"

namespace sound_test {

// A sine of `hz` at `amplitude`, the same on every channel.
inline sounds::Signal Sine(double hz, double seconds, float amplitude, int channels = 1) {
  sounds::Signal s = sounds::Signal::Silence(seconds, channels);
  for (int64_t f = 0; f < s.Frames(); ++f)
    for (int c = 0; c < channels; ++c)
      s.At(f, c) = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(f) / s.rate));
  return s;
}

// The strength of `hz` in the first channel (a single-frequency DFT), for telling which note
// sounds.
inline double Strength(const sounds::Signal& s, double hz, int64_t from = 0, int64_t frames = -1) {
  if (frames < 0) frames = s.Frames() - from;
  double re = 0.0, im = 0.0;
  for (int64_t f = 0; f < frames; ++f) {
    const double v = s.At(from + f, 0), w = 2.0 * M_PI * hz * static_cast<double>(f) / s.rate;
    re += v * std::cos(w), im += v * std::sin(w);
  }
  return std::hypot(re, im) / static_cast<double>(frames);
}

// A folder of its own for each test, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("longshot_sounds_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace sound_test
