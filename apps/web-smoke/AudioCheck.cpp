/*
 * Encodes a half-second 440 Hz tone in memory, then has SDL2_mixer decode it to the device's
 * format and play it. Run takes its steps in order: audio subsystem, Vorbis support, output
 * device, tone, decoding, playback. A failed step up to the decoding describes itself in detail
 * and returns at once. The members record how far Run came, so the destructor releases only what
 * was acquired. The verdict rests on the decoded size and on getting a channel.
 */
#include "AudioCheck.h"

#include <SDL.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

namespace web_smoke {
namespace {

// Half the device's rate, so the mixer must resample the tone as well as decode it.
constexpr int kRate = 22050;
constexpr double kSeconds = 0.5;
constexpr int kDeviceRate = 44100;

void AppendPage(std::vector<unsigned char>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

AudioCheck::~AudioCheck() {
  // The chunk is freed while the mixer is still open, because freeing it also stops any channel
  // playing it.
  if (chunk_) Mix_FreeChunk(chunk_);
  if (opened_) Mix_CloseAudio();
}

// Returns an empty vector when the encoder refuses the settings, which Run reports as a failure.
std::vector<unsigned char> AudioCheck::EncodeTone(int rate, double seconds, double hertz) {
  std::vector<unsigned char> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, rate, 0.4f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

  const int frames = static_cast<int>(rate * seconds);
  // The whole tone goes in at once: 22050 Hz for 0.5 s is 11025 frames.
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i) buffer[0][i] = static_cast<float>(0.3 * std::sin(2 * M_PI * hertz * i / rate));
  vorbis_analysis_wrote(&dsp, frames);
  // A count of zero marks the end of the stream; without it the encoder would hold back the last
  // blocks.
  vorbis_analysis_wrote(&dsp, 0);

  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
    }
  }
  while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool AudioCheck::Run(std::string& detail) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    detail = std::string("SDL audio: ") + SDL_GetError();
    return false;
  }
  // Mix_Init returns the set of formats it has ready, so the Ogg bit is tested rather than the
  // whole value.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    detail = std::string("the mixer has no Vorbis support: ") + Mix_GetError();
    return false;
  }
  if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, 2, 1024) != 0) {
    detail = std::string("cannot open the audio output: ") + Mix_GetError();
    return false;
  }
  // Set only once the device is open, so the destructor never closes one that failed to open.
  opened_ = true;

  const std::vector<unsigned char> ogg = EncodeTone(kRate, kSeconds, 440.0);
  if (ogg.empty()) {
    detail = "the Vorbis encoder refused the tone";
    return false;
  }
  // The final 1 makes the mixer close the SDL_RWops. The tone is decoded during this call, so ogg
  // may go away when Run returns while the chunk plays on.
  chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
  if (!chunk_) {
    detail = std::string("the mixer cannot decode the OGG Vorbis tone: ") + Mix_GetError();
    return false;
  }
  // Decoded to the device's format: 44100 frames a second, two channels of 16 bits.
  const double expected = kSeconds * kDeviceRate * 2 * 2;
  // Channel -1 asks for the first free one, and 0 repeats means it plays once.
  const int channel = Mix_PlayChannel(-1, chunk_, 0);
  detail = "driver=" + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") +
           " ogg=" + std::to_string(ogg.size()) + "B decoded=" + std::to_string(chunk_->alen) +
           "B playing=" + std::to_string(channel >= 0 && Mix_Playing(channel));
  // Expected is 0.5 * 44100 * 4 = 88200 bytes, so sizes between 79380 and 97020 pass, which allows
  // for rounding in the resampling. Whether the channel is still playing is only reported.
  return std::abs(chunk_->alen - expected) < expected * 0.1 && channel >= 0;
}

}  // namespace web_smoke
