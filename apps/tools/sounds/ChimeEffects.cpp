// The light effects: the button click, the coins and the upgrade sting.
#include <algorithm>
#include <cmath>

#include "apps/tools/sounds/Biquad.h"
#include "apps/tools/sounds/EffectKit.h"
#include "apps/tools/sounds/Effects.h"
#include "apps/tools/sounds/Noise.h"
#include "apps/tools/sounds/Synth.h"

namespace sounds {
namespace {

using Kind = Biquad::Kind;

// A struck coin: a few inharmonic partials, the higher ones fading faster, and a tiny tick.
struct Clink {
  double at, hz, tau, amp;
  Tone partials[5];
};

}  // namespace

Signal MakeButton(EffectKit&) {
  // A soft click: a short wooden "tok" gliding down, a low body and a faint tick.
  Tone tok, body;
  Noise noise(601);
  Biquad tick(Kind::BandPass, 3500.0, 1.2, kRate);
  Signal s = Generate(0.08, [&](double t) {
    const float a = tok.Sine(900.0 + 350.0 * Decay(t, 0.004)) * static_cast<float>(Strike(t, 0.0, 0.0005, 0.015));
    const float b = body.Sine(520.0) * static_cast<float>(Strike(t, 0.001, 0.001, 0.025));
    const float c = tick.Process(noise.Sample()) * static_cast<float>(Strike(t, 0.0, 0.0002, 0.0015));
    return a + 0.5f * b + 0.35f * c;
  });
  EndWithFade(s, 0.08, 0.015);
  return s;
}

Signal MakeGold(EffectKit&) {
  // A handful of coins: eight clinks tumbling after one another under a two-note "cha-ching".
  static const double kRatio[] = {1.0, 1.47, 2.09, 2.56, 3.12};
  static const double kAmp[] = {1.0, 0.7, 0.5, 0.35, 0.25};
  Noise pick(701), noise(702);
  Clink clinks[8];
  double at = 0.0;
  for (int i = 0; i < 8; ++i) {
    clinks[i].at = at;
    clinks[i].hz = pick.Range(2400.0, 3600.0);
    clinks[i].tau = pick.Range(0.06, 0.14);
    clinks[i].amp = i == 0 ? 1.0 : pick.Range(0.45, 0.85);
    for (Tone& p : clinks[i].partials) p = Tone(pick.Unit());
    at += pick.Range(0.04, 0.09);
  }
  Biquad tickFilter(Kind::HighPass, 6000.0, 0.7, kRate);
  Tone b6, e7;
  Signal s = Generate(0.85, [&](double t) {
    float coins = 0.0f;
    const float n = tickFilter.Process(noise.Sample());
    for (Clink& c : clinks) {
      if (t < c.at) continue;
      for (int k = 0; k < 5; ++k)
        coins += static_cast<float>(c.amp * kAmp[k] * Strike(t, c.at, 0.0005, c.tau / (1.0 + 0.5 * k))) *
                 c.partials[k].Sine(c.hz * kRatio[k]);
      coins += static_cast<float>(c.amp * Strike(t, c.at, 0.0002, 0.0015)) * n;
    }
    const float chime = static_cast<float>(Strike(t, 0.0, 0.002, 0.25)) * b6.Sine(1975.5) +
                        static_cast<float>(Strike(t, 0.08, 0.002, 0.25)) * e7.Sine(2637.0);
    return 0.12f * coins + 0.35f * chime;
  });
  EndWithFade(s, 0.85, 0.2);
  return s;
}

Signal MakeGoldGet(EffectKit&) {
  // The pick-up chime: B5 then E6, a soft square with a bell an octave above.
  Tone square, bell;
  Biquad soften(Kind::LowPass, 7000.0, 0.7, kRate);
  Signal s = Generate(0.45, [&](double t) {
    const bool second = t >= 0.07;
    const double hz = second ? 1318.5 : 987.8;
    const double env = second ? Strike(t, 0.07, 0.001, 0.14) : Rise(t, 0.002) * (t > 0.065 ? (0.07 - t) / 0.005 : 1.0);
    const float tone = square.SoftSquare(hz, 9000.0) + 0.3f * bell.Sine(hz * 2.0);
    return soften.Process(tone * static_cast<float>(env));
  });
  EndWithFade(s, 0.45, 0.1);
  return s;
}

Signal MakeUpgrade(EffectKit& kit) {
  // The sting: a rising arpeggio and a brass stab from the SoundFont, over a rising whoosh.
  Signal s = kit.Score("Upgrade.score");
  Noise noise(801);
  Biquad band;
  Signal whoosh = Generate(0.6, [&](double t) {
    band.Set(Kind::BandPass, 300.0 * std::pow(20.0, std::min(1.0, t / 0.35)), 2.0, kRate);
    const double env = t < 0.3 ? t / 0.3 : Decay(t - 0.3, 0.08);
    return band.Process(noise.Sample()) * static_cast<float>(env);
  });
  // The whoosh sits well under the notes.
  MixInto(s, whoosh, 0.0, 0.2f * Peak(s) / std::max(1e-6f, Peak(whoosh)));
  EndWithFade(s, 0.95, 0.25);
  return s;
}

}  // namespace sounds
