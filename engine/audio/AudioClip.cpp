/*
 * Loads, generates, saves and plays out sound clips held as 16-bit samples. Load picks a decoder
 * by the file's first bytes; on a silent device it may keep an OGG stream encoded, and Samples
 * then decodes it on first use. DeviceChunk converts the samples to the device's format and keeps
 * the result until the device's generation changes. The chunk plays straight from devicePcm_, so
 * ReleaseChunk has to run before that buffer is changed or destroyed.
 */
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
  // The source is stepped by its full channel count and the output by the kept one: with 6
  // channels, frame 1 is read from index 6 and written to index 2.
  const int kept = std::min(channels, 2);
  std::vector<int16_t> out(frames * static_cast<size_t>(kept));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < kept; ++c) out[f * kept + c] = data[f * channels + c];
  return out;
}

uint64_t LittleEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  // Starts at the last, most significant byte and shifts it up: 44 AC 00 00 (hex) gives 0xAC44, or
  // 44100.
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// What an OGG Vorbis file's headers say: channels and rate (the identification header, the first
// page's packet) and the length in frames (the last page's granule position). Frames stay 0 when
// the file is not laid out as expected.
struct OggLayout {
  int channels = 0, frequency = 0;
  int64_t frames = 0;
};

OggLayout ReadOggLayout(const std::vector<unsigned char>& f) {
  OggLayout out;
  // A page: "OggS", version 0, flags, granule (8 bytes), serial, sequence, checksum, segment count
  // and table, then the body.
  auto pageAt = [&](size_t at) {
    // The size test comes first, so the bytes read after it lie inside the file. Only the header
    // and segment table are checked to fit, not the page's body.
    return at + 27 <= f.size() && std::memcmp(&f[at], "OggS", 4) == 0 && f[at + 4] == 0 &&
           at + 27 + f[at + 26] <= f.size();
  };
  if (!pageAt(0)) return out;
  // The body follows the 27 fixed bytes and the segment table, whose length is byte 26.
  const size_t body = 27 + f[26];
  // The fields read here end with the 4-byte rate at offset 12, hence the 16 bytes required.
  if (body + 16 > f.size() || f[body] != 1 || std::memcmp(&f[body + 1], "vorbis", 6) != 0 ||
      LittleEndian(&f[body + 7], 4) != 0)
    return out;
  const int channels = f[body + 11];
  const uint64_t rate = LittleEndian(&f[body + 12], 4);
  if (channels < 1 || rate == 0 || rate > 1000000) return out;
  // The last page on which a packet ends (granule not -1) holds the stream's length.
  const size_t stop = f.size() > (1u << 16) ? f.size() - (1u << 16) : 0;
  // The scan runs backwards from the last offset where a 27-byte header still fits, over about the
  // final 64 KiB. Testing before decrementing keeps the unsigned index from wrapping when stop is
  // 0.
  for (size_t at = f.size() - 27 + 1; at-- > stop;) {
    if (!pageAt(at)) continue;
    const uint64_t granule = LittleEndian(&f[at + 6], 8);
    if (granule == ~0ull) continue;
    // An empty or implausibly long stream leaves frames at 0, which makes Load decode the file at
    // once.
    if (granule == 0 || granule > (1ull << 40)) return out;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.frames = static_cast<int64_t>(granule);
    return out;
  }
  return out;
}

// Decodes a whole OGG Vorbis stream to at most two channels; false when it cannot be read.
bool DecodeVorbis(const unsigned char* data, size_t size, std::vector<int16_t>& pcm, int& channels, int& rate) {
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &decoded);
  // The decoder allocates the buffer, so both ways out free it; free accepts null.
  if (frames < 0 || !decoded || channels < 1 || rate <= 0) {
    std::free(decoded);
    return false;
  }
  pcm = channels <= 2 ? std::vector<int16_t>(decoded, decoded + static_cast<size_t>(frames) * channels)
                      : FirstTwoChannels(decoded, static_cast<size_t>(frames), channels);
  std::free(decoded);
  // Reduced only now, because FirstTwoChannels needs the stream's real channel count as its
  // stride.
  channels = std::min(channels, 2);
  return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : name_(std::move(name)),
      pcm_(std::move(pcm)),
      channels_(channels),
      frequency_(frequency),
      frames_(channels > 0 ? static_cast<int64_t>(pcm_.size()) / channels : 0) {}

// A non-empty encoded_ means the decode is still to be done. It is emptied afterwards even if
// decoding failed, so the work and any error message happen once. The sample count is made to
// match frames_: 1000 stereo frames always give 2000 samples, and a longer decode is cut.
const std::vector<int16_t>& AudioClip::Samples() const {
  if (!encoded_.empty()) {
    int channels = 0, rate = 0;
    std::vector<int16_t> pcm;
    if (!DecodeVorbis(encoded_.data(), encoded_.size(), pcm, channels, rate))
      Log::Error("AudioClip: " + name_ + ": the OGG Vorbis stream cannot be decoded; it plays as silence");
    // The length the header gave stands: a short or failed decode is padded with silence.
    pcm.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0);
    pcm_ = std::move(pcm);
    encoded_.clear();
    encoded_.shrink_to_fit();
  }
  return pcm_;
}

AudioClip::~AudioClip() {
  ReleaseChunk();
}

void AudioClip::ReleaseChunk() {
  // Freeing the chunk stops every channel still playing it, before its samples go.
  if (chunk_) Mixer::Loaded()->FreeChunk(chunk_);
  // With the pointer cleared, a second call does not free the chunk again.
  chunk_ = nullptr;
  devicePcm_.clear();
  devicePcm_.shrink_to_fit();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  // Zero-filled, so the comparisons below are well defined for a file of 4 to 11 bytes.
  char magic[12] = {};
  {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(path, std::string("cannot open the file (") + std::strerror(errno) + ")");
    file.read(magic, sizeof(magic));
    if (file.gcount() < 4) return Fail(path, "the file is too short to be a sound");
  }

  if (std::memcmp(magic, "OggS", 4) == 0) {
    std::vector<unsigned char> bytes;
    {
      // Opening at the end makes tellg return the size; it returns -1 if the open failed, which
      // the next test catches.
      std::ifstream file(path, std::ios::binary | std::ios::ate);
      const std::streamoff size = file.tellg();
      // The upper limit also keeps the size within the int that the decoder takes.
      if (size <= 0 || size > (std::streamoff{1} << 30)) return Fail(path, "cannot read the file");
      bytes.resize(static_cast<size_t>(size));
      file.seekg(0);
      file.read(reinterpret_cast<char*>(bytes.data()), size);
      if (!file) return Fail(path, "cannot read the file");
    }
    if (AudioDevice::IsSilent()) {
      // Read the headers only; the samples are decoded if something asks for them.
      if (const OggLayout layout = ReadOggLayout(bytes); layout.frames > 0) {
        auto clip = std::shared_ptr<AudioClip>(new AudioClip(path, {}, std::min(layout.channels, 2), layout.frequency));
        // The constructor counted 0 frames from the empty samples, so the length from the headers
        // is set here.
        clip->frames_ = layout.frames;
        clip->encoded_ = std::move(bytes);
        return clip;
      }
      // Headers that do not tell it all: decode now.
    }
    int channels = 0, rate = 0;
    std::vector<int16_t> pcm;
    if (!DecodeVorbis(bytes.data(), bytes.size(), pcm, channels, rate))
      return Fail(path, "not a readable OGG Vorbis stream");
    return std::shared_ptr<AudioClip>(new AudioClip(path, std::move(pcm), channels, rate));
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
    // SDL converts in place and may need more room than the input on the way: len_mult is the
    // factor to allow for.
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
      return Fail(path, std::string("cannot convert the WAV samples (") + SDL_GetError() + ")");
    // len_cvt holds the final length only after a conversion has run; otherwise the data is still
    // its original size.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> pcm(bytes / sizeof(int16_t));
    std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
    // Drops an incomplete last frame: 7 stereo samples become 6.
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
    // Tested before the clamp, because NaN would pass through it and has no integer value to round
    // to. Infinities become silence too, not full volume.
    if (!std::isfinite(v)) {
      ++invalid;
      v = 0.0f;
    }
    // Scaling by 32767 keeps both signs symmetric: 1.0 gives 32767, -1.0 gives -32767 and 0.5
    // gives 16384.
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
  // Writing byte by byte, lowest first, gives the order WAV requires whatever the host's own byte
  // order.
  auto u32 = [&](uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
  };
  auto u16 = [&](uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
  };
  // Goes through Samples() so that a clip still held encoded is decoded before its size is taken.
  const std::vector<int16_t>& pcm = Samples();
  const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36: 1000
  // stereo frames give 4000 bytes of data and a size of 4036.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint16_t>(channels_));
  u32(static_cast<uint32_t>(frequency_));
  // Bytes per second, at 2 bytes a sample: 44100 Hz stereo gives 176400. The next field is the
  // bytes in one frame, here 4.
  u32(static_cast<uint32_t>(frequency_ * channels_ * 2));
  u16(static_cast<uint16_t>(channels_ * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (int16_t v : pcm) u16(static_cast<uint16_t>(v));
  // Flushing brings out errors on data still buffered. A failed write leaves the stream in a
  // failed state, so one test here covers all the writes above.
  out.flush();
  if (!out) {
    Log::Error("AudioClip: " + path + ": writing the file failed");
    return false;
  }
  return true;
}

Mix_Chunk* AudioClip::DeviceChunk() {
  // Besides testing for samples, the call to Samples() decodes a pending stream, which lets the
  // code below read pcm_ directly. With no device open it is not reached, and the stream stays
  // encoded.
  if (!AudioDevice::IsOpen() || Samples().empty()) return nullptr;
  // A chunk converted for an earlier device generation is not reused, as the format may have
  // changed.
  if (chunk_ && chunkDevice_ == AudioDevice::Generation()) return chunk_;
  ReleaseChunk();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels_), frequency_, AudioDevice::Format(),
                        static_cast<Uint8>(AudioDevice::Channels()), AudioDevice::Frequency()) < 0) {
    Log::Error("AudioClip: " + name_ + ": cannot convert to the device's format (" + SDL_GetError() + ")");
    return nullptr;
  }
  const size_t bytes = pcm_.size() * sizeof(int16_t);
  // Sized for the conversion in place, as in Load; the samples fill only the front of it.
  devicePcm_.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(devicePcm_.data(), pcm_.data(), bytes);
  cvt.buf = devicePcm_.data();
  cvt.len = static_cast<int>(bytes);
  size_t converted = bytes;
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Error("AudioClip: " + name_ + ": cannot convert to the device's format (" + SDL_GetError() + ")");
      // chunk_ is still null from ReleaseChunk, so the next call tries the conversion again.
      devicePcm_.clear();
      return nullptr;
    }
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  // The mixer does not copy the samples, so devicePcm_ must stay allocated and unmoved until the
  // chunk is freed.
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
