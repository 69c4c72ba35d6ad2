/*
 * Turns a Signal into a complete Ogg Vorbis file held in a byte vector. Samples pass through three
 * stages: the analysis state cuts them into blocks, the blocks become packets, and the Ogg stream
 * gathers packets into pages whose bytes are appended to the result. The three header packets go
 * first, then the audio in slices, then an end mark that drains the encoder. The library objects
 * are cleared in the reverse order of their making, as the later ones refer to the earlier.
 */
#include "apps/tools/sounds/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace sounds {

std::vector<uint8_t> VorbisEncoder::Encode(const Signal& signal, float quality, const std::string& title,
                                           std::string& error) {
  std::vector<uint8_t> bytes;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, signal.channels, signal.rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the Vorbis encoder refuses " + std::to_string(signal.channels) + " channels at " +
            std::to_string(signal.rate) + " Hz, quality " + std::to_string(quality);
    return bytes;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4C4F4E47);  // fixed serial: the output is reproducible
  auto write = [&](const ogg_page& page) {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
  };

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // The headers are flushed into pages of their own, because Vorbis audio must begin on a fresh
  // page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) write(page);

  const int64_t frames = signal.Frames();
  int64_t done = 0;
  bool ended = false;
  while (!ended) {
    // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0 and takes the end branch.
    const int n = static_cast<int>(std::min<int64_t>(1024, frames - done));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int f = 0; f < n; ++f)
        for (int c = 0; c < signal.channels; ++c) buffer[c][f] = signal.At(done + f, c);
      vorbis_analysis_wrote(&dsp, n);
      done += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream: the encoder flushes what it holds
      ended = true;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        // A packet seldom fills a page, so what is left over waits in the stream until the flush
        // after the loop.
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write(page);
      }
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) write(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

}  // namespace sounds
