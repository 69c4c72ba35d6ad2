#pragma once

// What every generated sound is made to meet; the tests hold the files to the same figures.
namespace sounds {

constexpr double kEffectLoudness = -16.0;  // LUFS-like (see Loudness.h)
constexpr double kMusicLoudness = -20.0;   // the music sits under the effects
constexpr float kCeiling = 0.89f;          // -1 dBFS: room for the encoder's overshoot
constexpr float kEffectQuality = 0.4f;     // Vorbis quality, mono effects
constexpr float kMusicQuality = 0.3f;      // Vorbis quality, stereo music
constexpr const char* kMusicName = "Bgm";  // the music's file and score name

}  // namespace sounds
