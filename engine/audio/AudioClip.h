#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A sound held in memory as 16-bit samples (mono or stereo, interleaved) at its own rate. Made
// from a WAV or OGG Vorbis file or from samples computed in code; converted to the audio device's
// format the first time it plays on an open device. Works without any device. While the audio is
// silent (headless runs), an OGG file is decoded only when its samples are first asked for: its
// length comes from the stream's header, and nothing silent ever needs the samples.
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Reads a WAV or OGG Vorbis file. Null, with a log line naming the file and the problem, when
  // it cannot be read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // A clip from samples made in code: interleaved frames of `channels` (1 or 2) values in
  // -1..1 at `frequency` Hz. Values outside -1..1 are clipped. Null (and a log line) when the
  // layout is wrong.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& samples, int channels,
                                                int frequency);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  // Samples per channel.
  int64_t Frames() const { return frames_; }
  // Length in seconds.
  float Length() const { return frequency_ > 0 ? static_cast<float>(Frames()) / static_cast<float>(frequency_) : 0.0f; }
  // The samples, interleaved (decoded now if they wait).
  const std::vector<int16_t>& Samples() const;
  // Writes the clip as a 16-bit PCM WAV file (for tools that make sounds). False, with a log
  // line naming the file, when it cannot be written.
  bool SaveWav(const std::string& path) const;

  // Internal, for the audio system: the clip in the open device's format (made on first use).
  Mix_Chunk* DeviceChunk();

 private:
  AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);
  void ReleaseChunk();

  std::string name_;
  mutable std::vector<int16_t> pcm_;
  mutable std::vector<unsigned char> encoded_;  // an OGG file's bytes while its samples wait
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
  std::vector<uint8_t> devicePcm_;
  Mix_Chunk* chunk_ = nullptr;
  unsigned chunkDevice_ = 0;  // which opening of the device the chunk was made for
};

}  // namespace engine
