#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

// Every sound is made at this rate.
constexpr int kRate = 44100;

// Interleaved float samples (nominally -1..1) of one or two channels.
struct Signal {
  int channels = 1;
  int rate = kRate;
  std::vector<float> samples;

  static Signal Silence(double seconds, int channels = 1, int rate = kRate);

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
  float& At(int64_t frame, int channel) { return samples[static_cast<size_t>(frame * channels + channel)]; }
  float At(int64_t frame, int channel) const { return samples[static_cast<size_t>(frame * channels + channel)]; }
};

// Adds `source` (times `gain`) into `target` from `atSeconds` on, growing the target as needed.
// A mono source goes to every channel of a stereo target; a stereo source into a mono target is
// averaged.
void MixInto(Signal& target, const Signal& source, double atSeconds = 0.0, float gain = 1.0f);
// The channels averaged into one.
Signal ToMono(const Signal& signal);
// The largest absolute sample.
float Peak(const Signal& signal);
// Multiplies every sample.
void Scale(Signal& signal, float gain);
// Cuts the signal to at most `seconds` and fades its last `fadeSeconds` to exact silence (a sound
// that stops on a non-zero sample clicks).
void EndWithFade(Signal& signal, double seconds, double fadeSeconds);
// Drops the end that stays below `threshold` (relative to the peak), keeping `keepSeconds` more.
void TrimTail(Signal& signal, float threshold, double keepSeconds);

}  // namespace sounds
