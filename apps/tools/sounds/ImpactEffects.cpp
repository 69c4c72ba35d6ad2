// The ball's impacts: the kick (Hit), the Perfect kick, its bounces (Upspring), the bouncer
// pads' spring and the car crash.
#include <cmath>

#include "apps/tools/sounds/Biquad.h"
#include "apps/tools/sounds/EffectKit.h"
#include "apps/tools/sounds/Effects.h"
#include "apps/tools/sounds/Noise.h"
#include "apps/tools/sounds/Synth.h"

namespace sounds {
namespace {

using Kind = Biquad::Kind;

// A boot meeting a ball: a low sine whose pitch drops fast (the body), and a short band of noise
// (the leather slap).
Signal Thump(double seconds, double low, double drop, double body, uint64_t seed) {
  Tone tone;
  Noise noise(seed);
  Biquad slap(Kind::BandPass, 1400.0, 0.9, kRate);
  return Generate(seconds, [&](double t) {
    const double hz = low + drop * Decay(t, 0.025);
    const float thump = tone.Sine(hz) * static_cast<float>(Strike(t, 0.0, 0.001, body));
    const float leather = slap.Process(noise.Sample()) * static_cast<float>(Strike(t, 0.0, 0.0003, 0.006));
    return 0.9f * thump + 1.2f * leather;
  });
}

// The ball's shell answering the kick: a short hollow "pock" in the middle of the range, which is
// what a phone's small speaker actually plays of a kick.
Signal Pock(double seconds, double hz, double tau) {
  Tone shell, overtone;
  return Generate(seconds, [&](double t) {
    const double f = hz * (1.0 - 0.15 * (1.0 - Decay(t, 0.02)));
    return shell.Sine(f) * static_cast<float>(Strike(t, 0.0, 0.0005, tau)) +
           0.35f * overtone.Sine(f * 2.3) * static_cast<float>(Strike(t, 0.0, 0.0005, tau * 0.5));
  });
}

}  // namespace

Signal MakeHit(EffectKit& kit) {
  Signal s = Thump(0.42, 55.0, 150.0, 0.09, 101);
  MixInto(s, Pock(0.42, 380.0, 0.03), 0.0, 0.7f);
  MixInto(s, kit.Drum(36, 127), 0.0, 0.8f);
  for (float& v : s.samples) v = Saturate(v, 1.5f);
  EndWithFade(s, 0.42, 0.08);
  return s;
}

Signal MakePerfect(EffectKit& kit) {
  // The kick, tighter, with a sharp crack and a bright bell ring on top.
  Signal s = Thump(0.85, 58.0, 160.0, 0.08, 202);
  MixInto(s, Pock(0.85, 460.0, 0.025), 0.0, 0.7f);
  MixInto(s, kit.Drum(36, 127), 0.0, 0.7f);
  Noise noise(203);
  Biquad crackFilter(Kind::HighPass, 2500.0, 0.7, kRate);
  Tone e6, b6, e7, e6b;
  Noise sparkleTimes(204);
  double sparkleAt[6], sparkleHz[6];
  for (int i = 0; i < 6; ++i) {
    sparkleAt[i] = 0.03 + 0.035 * i + sparkleTimes.Range(0.0, 0.02);
    sparkleHz[i] = sparkleTimes.Range(3000.0, 6000.0);
  }
  Tone sparkle[6];
  Signal top = Generate(0.85, [&](double t) {
    const float crack = crackFilter.Process(noise.Sample()) * static_cast<float>(Strike(t, 0.0, 0.0005, 0.018));
    const float ring = static_cast<float>(Strike(t, 0.01, 0.003, 0.35));
    // An E major bell: each note with a quickly fading inharmonic partial for the strike.
    const float bell = ring * (e6.Sine(1318.5) + 0.8f * b6.Sine(1975.5) + 0.6f * e7.Sine(2637.0)) +
                       static_cast<float>(Strike(t, 0.01, 0.002, 0.06)) * 0.5f * e6b.Sine(1318.5 * 2.76);
    float shine = 0.0f;
    for (int i = 0; i < 6; ++i)
      shine += static_cast<float>(Strike(t, sparkleAt[i], 0.002, 0.05)) * sparkle[i].Sine(sparkleHz[i]);
    return 0.7f * crack + 0.16f * bell + 0.08f * shine;
  });
  MixInto(s, top);
  EndWithFade(s, 0.85, 0.25);
  return s;
}

Signal MakeUpspring(EffectKit&) {
  // A rubber ball: a dull thud, the hollow ring of its air inside (falling slightly) and a
  // little upward chirp for the spring of the rebound.
  Tone ring, ring2, chirp, thudTone;
  Noise noise(301);
  Biquad thudFilter(Kind::LowPass, 500.0, 0.7, kRate);
  Signal s = Generate(0.3, [&](double t) {
    const double hollow = 300.0 + 80.0 * Decay(t, 0.03);
    const float body = ring.Sine(hollow) * static_cast<float>(Strike(t, 0.0, 0.001, 0.045)) +
                       0.3f * ring2.Sine(hollow * 2.1) * static_cast<float>(Strike(t, 0.0, 0.001, 0.025));
    const float up =
        chirp.Sine(200.0 + 350.0 * (1.0 - Decay(t, 0.05))) * static_cast<float>(Strike(t, 0.0, 0.005, 0.06));
    const float thud = thudFilter.Process(noise.Sample()) * static_cast<float>(Strike(t, 0.0, 0.0005, 0.008)) +
                       0.5f * thudTone.Sine(90.0) * static_cast<float>(Strike(t, 0.0, 0.001, 0.03));
    return 0.8f * body + 0.35f * up + 1.4f * thud;
  });
  EndWithFade(s, 0.3, 0.06);
  return s;
}

Signal MakeBouncer(EffectKit&) {
  // A spring: a "boing" whose pitch rises while it wobbles, through a resonant filter that wobbles
  // with it, over the thump of the launch.
  Tone boing, thump;
  Biquad wah;
  Signal s = Generate(0.65, [&](double t) {
    const double wobble = std::sin(2.0 * M_PI * 16.0 * t);
    const double hz = 160.0 * (1.0 + 1.4 * (1.0 - Decay(t, 0.12))) * (1.0 + 0.12 * Decay(t, 0.2) * wobble);
    const double p = boing.Step(hz);
    const float wave = static_cast<float>(std::sin(2 * M_PI * p) + 0.5 * std::sin(4 * M_PI * p) +
                                          0.3 * std::sin(6 * M_PI * p) + 0.2 * std::sin(8 * M_PI * p));
    wah.Set(Biquad::Kind::LowPass, 1800.0 * (1.0 + 0.5 * wobble), 4.0, kRate);
    const float spring = wah.Process(wave) * static_cast<float>(Strike(t, 0.0, 0.004, 0.22));
    const float launch = thump.Sine(70.0) * static_cast<float>(Strike(t, 0.0, 0.002, 0.04));
    return 0.5f * spring + 0.6f * launch;
  });
  EndWithFade(s, 0.65, 0.15);
  return s;
}

Signal MakeCarDestroy(EffectKit& kit) {
  // A car struck: the impact, crunching metal, the car's body ringing, a cymbal crash and a
  // shower of glass.
  Noise noise(501), grain(502), shards(503), hiss(504);
  Tone impact;
  Biquad crunchFilter;
  double crackle = 1.0, nextCrackle = 0.0;
  static const double kMetalHz[] = {163, 411, 689, 1217, 1831, 2650};
  static const double kMetalTau[] = {0.35, 0.3, 0.22, 0.15, 0.1, 0.07};
  static const double kMetalAmp[] = {1.0, 0.8, 0.6, 0.5, 0.4, 0.3};
  Tone metal[6];
  for (int i = 0; i < 6; ++i) metal[i] = Tone(grain.Unit());
  constexpr int kShards = 28;
  double shardAt[kShards], shardHz[kShards], shardTau[kShards], shardAmp[kShards];
  Tone shard[kShards], shardOver[kShards];
  for (int i = 0; i < kShards; ++i) {
    shardAt[i] = 0.015 + std::pow(shards.Unit(), 1.6) * 0.5;  // most of the glass falls first
    shardHz[i] = shards.Range(2500.0, 7500.0);
    shardTau[i] = shards.Range(0.01, 0.05);
    shardAmp[i] = (1.0 - shardAt[i] / 0.6) * shards.Range(0.4, 1.0);
  }
  Biquad hissFilter(Kind::HighPass, 4500.0, 0.7, kRate);
  Signal s = Generate(0.95, [&](double t) {
    const float thump = impact.Sine(45.0 + 90.0 * Decay(t, 0.03)) * static_cast<float>(Strike(t, 0.0, 0.001, 0.15));
    // Crunch: noise under a closing filter, broken up into grains.
    if (t >= nextCrackle) {
      crackle = grain.Range(0.2, 1.0);
      nextCrackle = t + grain.Range(0.004, 0.012);
    }
    crunchFilter.Set(Kind::LowPass, 300.0 + 3000.0 * Decay(t, 0.08), 0.9, kRate);
    const float crunch =
        crunchFilter.Process(noise.Sample()) * static_cast<float>(crackle * Strike(t, 0.0, 0.001, 0.12));
    float body = 0.0f;
    for (int i = 0; i < 6; ++i)
      body += static_cast<float>(kMetalAmp[i] * Strike(t, 0.0, 0.001, kMetalTau[i])) * metal[i].Sine(kMetalHz[i]);
    float glass = 0.0f;
    for (int i = 0; i < kShards; ++i) {
      const float env = static_cast<float>(shardAmp[i] * Strike(t, shardAt[i], 0.0005, shardTau[i]));
      glass += env * (shard[i].Sine(shardHz[i]) + 0.4f * shardOver[i].Sine(shardHz[i] * 2.32));
    }
    const float shatter = hissFilter.Process(hiss.Sample()) * static_cast<float>(Strike(t, 0.01, 0.003, 0.09));
    return 0.9f * thump + Saturate(1.2f * crunch + 0.25f * body, 2.0f) * 0.8f + 0.3f * glass + 0.35f * shatter;
  });
  MixInto(s, kit.Drum(49, 115), 0.0, 0.5f);
  EndWithFade(s, 0.95, 0.3);
  return s;
}

}  // namespace sounds
