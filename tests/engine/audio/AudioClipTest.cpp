/*
 * Checks how AudioClip turns samples made in code, WAV files and OGG Vorbis files into 16-bit
 * samples, and that unusable input yields null with a logged reason. The input files are written
 * by the tests themselves into a temporary folder, so the expected format, length and samples are
 * known. The OGG round trips are compiled only when the Vorbis encoder is available, and compare
 * decoding on demand with decoding at load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef LONGSHOT_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::LogCapture;

namespace {

namespace fs = std::filesystem;

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so differently named tests running at the same time do
    // not touch each other's files.
    dir = fs::temp_directory_path() /
          ("longshot_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A PCM WAV file of the given sample bytes.
  std::string WriteWav(const std::string& name, int channels, int rate, int bits, const std::vector<uint8_t>& data) {
    // Copies the integer as it lies in memory. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const std::string path = (dir / name).string();
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 remain, plus the
    // samples.
    u32(o, 36 + static_cast<uint32_t>(data.size()));
    o.write("WAVEfmt ", 8);
    // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    u32(o, 16);
    u16(o, 1);
    u16(o, static_cast<uint16_t>(channels));
    u32(o, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 8000 Hz mono at 16 bits gives 16000 and 2.
    u32(o, static_cast<uint32_t>(rate * channels * bits / 8));
    u16(o, static_cast<uint16_t>(channels * bits / 8));
    u16(o, static_cast<uint16_t>(bits));
    o.write("data", 4);
    u32(o, static_cast<uint32_t>(data.size()));
    o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // The stream closes as the function returns, so the file is complete before the caller loads
    // it.
    return path;
  }

  fs::path dir;
};

TEST_F(AudioClipTest, SamplesMadeInCode) {
  // Samples of the two channels alternate, so 44100 values make 22050 frames, or 0.5 s at 44100
  // Hz.
  std::vector<float> tone(22050 * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = std::sin(static_cast<float>(i) * 0.05f);
  tone[0] = 1.7f;  // clipped
  tone[1] = -3.0f;
  auto clip = AudioClip::FromSamples("Tone", tone, 2, 44100);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Tone");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 44100);
  EXPECT_EQ(clip->Frames(), 22050);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  // Out-of-range values are limited to 1 and -1 before scaling by 32767, so the lowest result here
  // is -32767 and not -32768.
  EXPECT_EQ(clip->Samples()[0], 32767);
  EXPECT_EQ(clip->Samples()[1], -32767);
  EXPECT_EQ(clip->DeviceChunk(), nullptr);  // no device: nothing to convert for
}

TEST_F(AudioClipTest, BadSampleLayoutsAreRefusedWithAReason) {
  struct Case {
    size_t samples;
    int channels;
    int frequency;
    const char* message;
  };
  // The last case has 101 samples for two channels, which would leave half a frame. In the first,
  // 100 samples do not divide by 3 either, but the channel count is what gets reported.
  const Case cases[] = {
      {100, 3, 44100, "channels must be 1 or 2"},
      {100, 1, 100, "frequency must be 8000..192000"},
      {101, 2, 44100, "do not make whole frames"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples("Bad", std::vector<float>(c.samples, 0.0f), c.channels, c.frequency), nullptr);
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
    EXPECT_TRUE(log.Contains("AudioClip: Bad"));
  }
}

TEST_F(AudioClipTest, SamplesThatAreNotNumbersAreSilenced) {
  LogCapture log;
  // NaN and infinity both become silence and are counted in one message; the clip is still made.
  auto clip = AudioClip::FromSamples("Nan", {0.5f, NAN, INFINITY}, 1, 8000);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Samples()[1], 0);
  EXPECT_EQ(clip->Samples()[2], 0);
  EXPECT_TRUE(log.Contains("2 samples were not numbers"));
}

TEST_F(AudioClipTest, ReadsSixteenBitWav) {
  std::vector<uint8_t> data;
  for (int16_t v : {int16_t(0), int16_t(1000), int16_t(-1000), int16_t(32767), int16_t(-32768), int16_t(7)}) {
    // Low byte first, the order WAV uses: 1000 is 0x03E8 and is stored as E8 03.
    data.push_back(static_cast<uint8_t>(v & 0xff));
    data.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
  }
  auto clip = AudioClip::Load(WriteWav("mono16.wav", 1, 8000, 16, data));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 8000);
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{0, 1000, -1000, 32767, -32768, 7}));
}

TEST_F(AudioClipTest, ReadsEightBitStereoWavAsSixteenBit) {
  // 8-bit WAV samples are unsigned, 128 is silence.
  auto clip = AudioClip::Load(WriteWav("stereo8.wav", 2, 11025, 8, {128, 255, 0, 128}));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frames(), 2);
  ASSERT_EQ(clip->Samples().size(), 4u);
  EXPECT_EQ(clip->Samples()[0], 0);
  EXPECT_GT(clip->Samples()[1], 30000);
  EXPECT_LT(clip->Samples()[2], -30000);
}

TEST_F(AudioClipTest, SavedWavReadsBackTheSame) {
  std::vector<float> samples;
  for (int i = 0; i < 200; ++i) samples.push_back(std::sin(static_cast<float>(i) * 0.3f) * 0.9f);
  auto clip = AudioClip::FromSamples("Made", samples, 2, 16000);
  ASSERT_NE(clip, nullptr);
  const std::string path = (dir / "made.wav").string();
  ASSERT_TRUE(clip->SaveWav(path));
  auto back = AudioClip::Load(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Channels(), 2);
  EXPECT_EQ(back->Frequency(), 16000);
  // Compared with the clip's own 16-bit samples, not the floats it was made from, so the match can
  // be exact.
  EXPECT_EQ(back->Samples(), clip->Samples());

  LogCapture log;
  // The parent folder does not exist, so the file cannot be created; SaveWav must return false and
  // log the path.
  const std::string nowhere = (dir / "no_such_folder" / "x.wav").string();
  EXPECT_FALSE(clip->SaveWav(nowhere));
  EXPECT_TRUE(log.Contains(nowhere));
}

TEST_F(AudioClipTest, FilesThatAreNotSoundsAreRefusedWithTheirName) {
  { std::ofstream(dir / "notes.txt") << "not a sound at all"; }
  // Has the RIFF and WAVE marks but ends inside the "fmt " tag, so it is recognised as WAV and
  // then fails to read.
  std::vector<uint8_t> header = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'};
  {
    std::ofstream broken(dir / "broken.wav", std::ios::binary);
    broken.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // "OggS" is the mark that opens an Ogg page, so the file is taken for OGG before decoding
    // fails.
    std::ofstream(dir / "broken.ogg", std::ios::binary) << "OggS and then nothing useful";
  }
  struct Case {
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {"missing.wav", "cannot open the file"},
      {"notes.txt", "not a WAV or OGG Vorbis file"},
      {"broken.wav", "not a readable WAV file"},
      {"broken.ogg", "not a readable OGG Vorbis stream"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string path = (dir / c.file).string();
    EXPECT_EQ(AudioClip::Load(path), nullptr) << c.file;
    EXPECT_TRUE(log.Contains(path)) << c.file;
    EXPECT_TRUE(log.Contains(c.message)) << c.file;
  }
}

#ifdef LONGSHOT_HAVE_VORBISENC
// Encodes a mono tone as OGG Vorbis.
void WriteOgg(const std::string& path, int rate, int frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  // A failed ASSERT leaves just this function; the calling test carries on and then fails when it
  // loads the file.
  ASSERT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.4f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::ofstream out(path, std::ios::binary);
  ogg_page page;
  ogg_packet p1, p2, p3;
  // A Vorbis stream starts with three header packets. They are flushed to pages before any sound
  // is encoded, so the audio begins on a page of its own.
  vorbis_analysis_headerout(&dsp, &comment, &p1, &p2, &p3);
  ogg_stream_packetin(&stream, &p1);
  ogg_stream_packetin(&stream, &p2);
  ogg_stream_packetin(&stream, &p3);
  // Writes whatever `page` holds at the time, so it must run after each successful flush or
  // pageout, before the next one replaces it.
  auto writePage = [&] {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  while (ogg_stream_flush(&stream, &page)) writePage();
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i) buffer[0][i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
  vorbis_analysis_wrote(&dsp, frames);
  // A count of zero tells the encoder that the input has ended, so it can finish the last blocks
  // and mark the end of the stream.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page)) writePage();
    }
  }
  while (ogg_stream_flush(&stream, &page)) writePage();
  // The block and the encoder state refer to `info`, so it is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

TEST_F(AudioClipTest, ReadsOggVorbis) {
  const std::string path = (dir / "tone.ogg").string();
  WriteOgg(path, 22050, 11025);
  auto clip = AudioClip::Load(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Frames(), 11025);
  EXPECT_NEAR(clip->Length(), 0.5f, 1e-4f);
  int loud = 0;
  // Vorbis is lossy, so samples are not compared one by one. The tone peaks near 16383, and many
  // samples should still be above 8000.
  for (int16_t s : clip->Samples()) loud += std::abs(s) > 8000;
  EXPECT_GT(loud, 1000);  // the tone survived the round trip
}

// Silent (the tests' dummy driver), a clip waits to decode until its samples are asked for; with a
// device that may play, it decodes at once. Both read the same length and samples, the length
// before any decode too.
TEST_F(AudioClipTest, OggVorbisDecodedLateReadsLikeOneDecodedAtOnce) {
  const std::string path = (dir / "tone.ogg").string();
  // An odd frame count, so a length rounded to whole blocks would show up in the checks.
  WriteOgg(path, 44100, 30001);
  ASSERT_TRUE(engine::AudioDevice::IsSilent());
  auto late = AudioClip::Load(path);
  ASSERT_NE(late, nullptr);
  // Read before the first call to Samples, so the length has to be known without decoding.
  EXPECT_EQ(late->Frames(), 30001);
  EXPECT_NEAR(late->Length(), 30001.0f / 44100.0f, 1e-6f);

  // Copied into a string because the pointer from getenv may not survive the unsetenv below.
  const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  unsetenv("SDL_AUDIODRIVER");
  engine::AudioDevice::SetSilent(false);
  // Kept in a variable so the environment is restored before an assertion can end the test.
  const bool silent = engine::AudioDevice::IsSilent();
  auto atOnce = AudioClip::Load(path);
  if (!driver.empty()) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  ASSERT_FALSE(silent);
  ASSERT_NE(atOnce, nullptr);
  EXPECT_EQ(atOnce->Frames(), 30001);
  // This call to Samples is what makes the late clip decode.
  EXPECT_EQ(late->Samples(), atOnce->Samples());
  EXPECT_EQ(late->Samples().size(), 30001u);
}
#endif

}  // namespace
