#include "engine/audio/AudioClip.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> Fail(const std::string& path, const std::string& problem) {
  Log::Error("AudioClip: " + path + ": " + problem);
  return nullptr;
}

// Keeps at most two channels (the first two), as the mixer plays mono or stereo.
std::vector<int16_t> FirstTwoChannels(const int16_t* data, size_t frames, int channels) {
  const int kept = std::min(channels, 2);
  std::vector<int16_t> out(frames * static_cast<size_t>(kept));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < kept; ++c) out[f * kept + c] = data[f * channels + c];
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : name_(std::move(name)), pcm_(std::move(pcm)), channels_(channels), frequency_(frequency) {}

AudioClip::~AudioClip() {
  ReleaseChunk();
}

void AudioClip::ReleaseChunk() {
  // Freeing the chunk stops every channel still playing it, before its samples go.
  if (chunk_) Mixer::Loaded()->FreeChunk(chunk_);
  chunk_ = nullptr;
  devicePcm_.clear();
  devicePcm_.shrink_to_fit();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  char magic[12] = {};
  {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(path, std::string("cannot open the file (") + std::strerror(errno) + ")");
    file.read(magic, sizeof(magic));
    if (file.gcount() < 4) return Fail(path, "the file is too short to be a sound");
  }

  if (std::memcmp(magic, "OggS", 4) == 0) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1 || rate <= 0) {
      std::free(decoded);
      return Fail(path, "not a readable OGG Vorbis stream");
    }
    std::vector<int16_t> pcm = channels <= 2
                                   ? std::vector<int16_t>(decoded, decoded + static_cast<size_t>(frames) * channels)
                                   : FirstTwoChannels(decoded, static_cast<size_t>(frames), channels);
    std::free(decoded);
    return std::shared_ptr<AudioClip>(new AudioClip(path, std::move(pcm), std::min(channels, 2), rate));
  }

  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length))
      return Fail(path, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    // To 16-bit samples at the file's own rate, mono or stereo.
    const int channels = std::min<int>(format.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          format.freq) < 0) {
      SDL_FreeWAV(buffer);
      return Fail(path, std::string("unsupported WAV sample format (") + SDL_GetError() + ")");
    }
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
      return Fail(path, std::string("cannot convert the WAV samples (") + SDL_GetError() + ")");
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> pcm(bytes / sizeof(int16_t));
    std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
    pcm.resize(pcm.size() - pcm.size() % static_cast<size_t>(channels));
    return std::shared_ptr<AudioClip>(new AudioClip(path, std::move(pcm), channels, format.freq));
  }

  return Fail(path, "not a WAV or OGG Vorbis file");
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int channels,
                                                  int frequency) {
  if (channels != 1 && channels != 2) return Fail(name, "channels must be 1 or 2, not " + std::to_string(channels));
  if (frequency < 8000 || frequency > 192000)
    return Fail(name, "frequency must be 8000..192000 Hz, not " + std::to_string(frequency));
  if (samples.size() % static_cast<size_t>(channels) != 0)
    return Fail(name, std::to_string(samples.size()) + " samples do not make whole frames of " +
                          std::to_string(channels) + " channels");
  std::vector<int16_t> pcm(samples.size());
  size_t invalid = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    float v = samples[i];
    if (!std::isfinite(v)) {
      ++invalid;
      v = 0.0f;
    }
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  }
  if (invalid > 0)
    Log::Warn("AudioClip: " + name + ": " + std::to_string(invalid) + " samples were not numbers; silenced");
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm), channels, frequency));
}

bool AudioClip::SaveWav(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("AudioClip: " + path + ": cannot write the file (" + std::strerror(errno) + ")");
    return false;
  }
  auto u32 = [&](uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
  };
  auto u16 = [&](uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
  };
  const uint32_t bytes = static_cast<uint32_t>(pcm_.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels_));
  u32(static_cast<uint32_t>(frequency_));
  u32(static_cast<uint32_t>(frequency_ * channels_ * 2));
  u16(static_cast<uint16_t>(channels_ * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int16_t v : pcm_) u16(static_cast<uint16_t>(v));
  out.flush();
  if (!out) {
    Log::Error("AudioClip: " + path + ": writing the file failed");
    return false;
  }
  return true;
}

Mix_Chunk* AudioClip::DeviceChunk() {
  if (!AudioDevice::IsOpen() || pcm_.empty()) return nullptr;
  if (chunk_ && chunkDevice_ == AudioDevice::Generation()) return chunk_;
  ReleaseChunk();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels_), frequency_, AudioDevice::Format(),
                        static_cast<Uint8>(AudioDevice::Channels()), AudioDevice::Frequency()) < 0) {
    Log::Error("AudioClip: " + name_ + ": cannot convert to the device's format (" + SDL_GetError() + ")");
    return nullptr;
  }
  const size_t bytes = pcm_.size() * sizeof(int16_t);
  devicePcm_.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(devicePcm_.data(), pcm_.data(), bytes);
  cvt.buf = devicePcm_.data();
  cvt.len = static_cast<int>(bytes);
  size_t converted = bytes;
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Error("AudioClip: " + name_ + ": cannot convert to the device's format (" + SDL_GetError() + ")");
      devicePcm_.clear();
      return nullptr;
    }
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  chunk_ = Mixer::Loaded()->QuickLoadRaw(devicePcm_.data(), static_cast<Uint32>(converted));
  if (!chunk_) {
    Log::Error("AudioClip: " + name_ + ": the mixer refused the samples (" + SDL_GetError() + ")");
    devicePcm_.clear();
    return nullptr;
  }
  chunkDevice_ = AudioDevice::Generation();
  return chunk_;
}

}  // namespace engine
