/*
 * Basic operations on interleaved float audio, where a frame is one sample per channel. Sounds are
 * built up by mixing into a growing buffer, then measured, scaled, and cut or faded at the end.
 * Times in seconds are rounded to whole frames, and buffer sizes are always a frame count times
 * the channel count, so the channels stay aligned. Apart from creating silence and averaging to
 * mono, which return a new signal, the editing functions change their argument in place.
 */
#include "apps/tools/sounds/Signal.h"

#include <algorithm>
#include <cmath>

namespace sounds {

Signal Signal::Silence(double seconds, int channels, int rate) {
  Signal s;
  s.channels = channels;
  s.rate = rate;
  // Rounding happens before multiplying by the channels: 0.5 s at 44100 Hz in stereo is 22050
  // frames, so 44100 samples. A negative length gives an empty signal.
  s.samples.assign(static_cast<size_t>(std::llround(std::max(0.0, seconds) * rate)) * channels, 0.0f);
  return s;
}

void MixInto(Signal& target, const Signal& source, double atSeconds, float gain) {
  // Frames are added one for one without resampling, so both signals need the same rate.
  const int64_t start = std::llround(atSeconds * target.rate);
  const int64_t end = start + source.Frames();
  if (end > target.Frames()) target.samples.resize(static_cast<size_t>(end * target.channels), 0.0f);
  for (int64_t f = 0; f < source.Frames(); ++f) {
    // With a negative start time, the part of the source before the target's first frame is
    // dropped.
    if (start + f < 0) continue;
    for (int c = 0; c < target.channels; ++c) {
      float v;
      if (source.channels == target.channels)
        v = source.At(f, c);
      else if (source.channels == 1)
        v = source.At(f, 0);
      else
        v = 0.5f * (source.At(f, 0) + source.At(f, 1));
      target.At(start + f, c) += gain * v;
    }
  }
}

Signal ToMono(const Signal& signal) {
  if (signal.channels == 1) return signal;
  Signal mono = Signal::Silence(0.0, 1, signal.rate);
  mono.samples.resize(static_cast<size_t>(signal.Frames()));
  for (int64_t f = 0; f < signal.Frames(); ++f) {
    float sum = 0.0f;
    for (int c = 0; c < signal.channels; ++c) sum += signal.At(f, c);
    mono.samples[static_cast<size_t>(f)] = sum / static_cast<float>(signal.channels);
  }
  return mono;
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (float v : signal.samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

void Scale(Signal& signal, float gain) {
  for (float& v : signal.samples) v *= gain;
}

void EndWithFade(Signal& signal, double seconds, double fadeSeconds) {
  const int64_t frames = std::min<int64_t>(signal.Frames(), std::llround(seconds * signal.rate));
  signal.samples.resize(static_cast<size_t>(frames * signal.channels));
  // The fade is never longer than what is left. Three frames get gains 1, 0.5 and 0; a single
  // frame gets 0.
  const int64_t fade = std::min<int64_t>(frames, std::llround(fadeSeconds * signal.rate));
  for (int64_t i = 0; i < fade; ++i) {
    const int64_t f = frames - fade + i;
    // A raised-cosine ramp from 1 down to exactly 0 on the last frame.
    const double x = fade > 1 ? static_cast<double>(i) / static_cast<double>(fade - 1) : 1.0;
    const float g = static_cast<float>(0.5 * (1.0 + std::cos(M_PI * x)));
    for (int c = 0; c < signal.channels; ++c) signal.At(f, c) *= g;
  }
}

void TrimTail(Signal& signal, float threshold, double keepSeconds) {
  const float limit = Peak(signal) * threshold;
  int64_t last = signal.Frames() - 1;
  // The scan stops at frame 0, so an all-silent signal keeps its first frame plus the extra time,
  // while an empty one stays empty.
  while (last > 0) {
    bool loud = false;
    for (int c = 0; c < signal.channels; ++c) loud = loud || std::fabs(signal.At(last, c)) > limit;
    if (loud) break;
    --last;
  }
  const int64_t keep = std::min<int64_t>(signal.Frames(), last + 1 + std::llround(keepSeconds * signal.rate));
  signal.samples.resize(static_cast<size_t>(keep * signal.channels));
}

}  // namespace sounds
