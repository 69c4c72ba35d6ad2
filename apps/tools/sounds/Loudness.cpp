#include "apps/tools/sounds/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace sounds {
namespace {

// One stage of the K-weighting (coefficients for any rate, from the standard's analogue
// prototypes through the bilinear transform).
struct Stage {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Process(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

Stage HighShelf(int rate) {
  const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(M_PI * f0 / rate);
  const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Stage HighPass(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(M_PI * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double ToLufs(double power) {
  return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -1000.0;
}

}  // namespace

double Loudness(const Signal& signal) {
  const int64_t frames = signal.Frames();
  if (frames == 0 || signal.channels < 1) return -70.0;
  // K-weighted squares, summed over the channels (both weigh 1 for mono and stereo).
  std::vector<double> power(static_cast<size_t>(frames), 0.0);
  for (int c = 0; c < signal.channels; ++c) {
    Stage shelf = HighShelf(signal.rate), pass = HighPass(signal.rate);
    for (int64_t f = 0; f < frames; ++f) {
      const double y = pass.Process(shelf.Process(signal.At(f, c)));
      power[static_cast<size_t>(f)] += y * y;
    }
  }
  const int64_t block = signal.rate / 10, hop = block / 4;
  std::vector<double> prefix(power.size() + 1, 0.0);
  for (size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
  std::vector<double> blocks;
  if (frames <= block) {
    blocks.push_back(prefix.back() / static_cast<double>(block));
  } else {
    for (int64_t start = 0; start + block <= frames; start += hop)
      blocks.push_back((prefix[static_cast<size_t>(start + block)] - prefix[static_cast<size_t>(start)]) /
                       static_cast<double>(block));
  }
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int n = 0;
    for (double b : blocks)
      if (ToLufs(b) > gate) sum += b, ++n;
    return n > 0 ? sum / n : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -70.0;
  const double relative = gatedMean(ToLufs(absolute) - 10.0);
  return std::max(-70.0, ToLufs(relative));
}

void Limit(Signal& signal, float ceiling, bool periodic) {
  const int64_t frames = signal.Frames();
  if (frames == 0) return;
  const int64_t ahead = std::max<int64_t>(1, signal.rate * 15 / 10000);
  const double release = 1.0 - std::exp(-1.0 / (0.060 * signal.rate));
  // A loop is limited as three copies of itself, keeping the middle one: its gain then runs on
  // across the seam as it will when played.
  const int64_t copies = periodic ? 3 : 1;
  const int64_t n = frames * copies;
  auto peakAt = [&](int64_t i) {
    const int64_t f = i % frames;
    float p = 0.0f;
    for (int c = 0; c < signal.channels; ++c) p = std::max(p, std::fabs(signal.At(f, c)));
    return p;
  };
  std::vector<float> need(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const float p = peakAt(i);
    need[static_cast<size_t>(i)] = p > ceiling ? ceiling / p : 1.0f;
  }
  // The smallest gain needed within `ahead` either side (a sliding minimum).
  std::vector<float> low(static_cast<size_t>(n));
  std::deque<int64_t> window;
  for (int64_t i = 0; i < n + ahead; ++i) {
    if (i < n) {
      while (!window.empty() && need[static_cast<size_t>(window.back())] >= need[static_cast<size_t>(i)])
        window.pop_back();
      window.push_back(i);
    }
    const int64_t centre = i - ahead;
    if (centre < 0) continue;
    while (window.front() < centre - ahead) window.pop_front();
    low[static_cast<size_t>(centre)] = need[static_cast<size_t>(window.front())];
  }
  // Falls at once (the minimum already looks ahead), recovers slowly.
  std::vector<float> gain(static_cast<size_t>(n));
  double g = 1.0;
  for (int64_t i = 0; i < n; ++i) {
    g = std::min<double>(low[static_cast<size_t>(i)], g + (1.0 - g) * release);
    gain[static_cast<size_t>(i)] = static_cast<float>(g);
  }
  // Smoothed by a moving average over `ahead` frames: each value it averages is at most the
  // gain every peak within reach needs, so the ceiling still holds.
  const int64_t half = ahead / 2;
  std::vector<double> prefix(static_cast<size_t>(n) + 1, 0.0);
  for (int64_t i = 0; i < n; ++i)
    prefix[static_cast<size_t>(i + 1)] = prefix[static_cast<size_t>(i)] + gain[static_cast<size_t>(i)];
  const int64_t first = periodic ? frames : 0;
  for (int64_t f = 0; f < frames; ++f) {
    const int64_t i = first + f;
    const int64_t a = std::max<int64_t>(0, i - half), b = std::min<int64_t>(n, i + half + 1);
    const double smooth =
        (prefix[static_cast<size_t>(b)] - prefix[static_cast<size_t>(a)]) / static_cast<double>(b - a);
    const float applied = static_cast<float>(std::min<double>(smooth, need[static_cast<size_t>(i)]));
    for (int c = 0; c < signal.channels; ++c) signal.At(f, c) *= applied;
  }
}

double Normalise(Signal& signal, const NormaliseOptions& options) {
  const Signal original = signal;
  double loudness = Loudness(signal);
  if (loudness <= -70.0) return loudness;  // silence stays silence
  double gainDb = options.target - loudness;
  for (int pass = 0; pass < 8; ++pass) {
    signal = original;
    Scale(signal, static_cast<float>(std::pow(10.0, gainDb / 20.0)));
    if (Peak(signal) > options.ceiling) Limit(signal, options.ceiling, options.periodic);
    loudness = Loudness(signal);
    if (std::fabs(loudness - options.target) < 0.05) break;
    gainDb += options.target - loudness;
  }
  return loudness;
}

}  // namespace sounds
