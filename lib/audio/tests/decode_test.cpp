#include <kelvanor/audio/decode.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/wav_writer.hpp>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::audio::decode_test {
namespace {

using test_support::riff_chunk;
using test_support::riff_wave;
using test_support::silent_mp3_frames;
using test_support::WavFixture;
using test_support::write_wav;

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// A RIFF/WAVE file that libsndfile refuses (its "fmt " chunk is too short)
// carrying `payload` as its "data" chunk.
std::vector<std::uint8_t> broken_wave_with(std::vector<std::uint8_t> payload) {
  WavFixture wav;
  wav.fmt_size = 2;
  wav.raw_data = std::move(payload);
  return write_wav(wav);
}

using Bytes = std::vector<std::uint8_t>;

// The "fmt " payload of 16-bit mono PCM at 44,100 Hz, and 100 frames of it.
Bytes pcm_format() {
  test_support::FixtureWriter w;
  w.u16(1).u16(1).u32(44100).u32(88200).u16(2).u16(16);
  return w.take();
}
Bytes pcm_frames() {
  test_support::FixtureWriter w;
  for (int i = 0; i < 100; ++i) w.i16(static_cast<std::int16_t>(i * 64));
  return w.take();
}

// A list of the "INFO" type holding these sub-chunks.
Bytes info_list(std::initializer_list<Bytes> sub_chunks) {
  Bytes payload = bytes_of("INFO");
  for (const auto& c : sub_chunks) payload.insert(payload.end(), c.begin(), c.end());
  return payload;
}

WavFixture ramp_wav(std::uint16_t channels, std::uint32_t rate, int frames) {
  WavFixture wav;
  wav.channels = channels;
  wav.sample_rate = rate;
  for (int i = 0; i < frames * channels; ++i)
    wav.samples.push_back(static_cast<std::int16_t>(i * 64));
  return wav;
}

// The samples `pcm_frames` holds, as the decoder gives them back.
std::vector<float> pcm_samples() {
  std::vector<float> out;
  for (int i = 0; i < 100; ++i) out.push_back(static_cast<float>(i * 64) / 32768.0F);
  return out;
}

struct DecodeCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  // Expected frames (0: not compared) and channels on success, or the
  // start of the error.
  std::size_t frames = 0;
  std::uint16_t channels = 0;
  std::string error_prefix;
  // On success: the samples expected (none: not compared), and the start
  // of what the decoder says it left out of the file (none: nothing).
  std::vector<float> samples;
  std::string left_out;
};

DecodeCase decodes(std::string name, Bytes bytes, std::size_t frames, std::uint16_t channels,
                   std::vector<float> samples = {}, std::string left_out = {}) {
  return {std::move(name),    std::move(bytes),   frames, channels, "",
          std::move(samples), std::move(left_out)};
}
DecodeCase refused(std::string name, Bytes bytes, std::string error_prefix) {
  return {std::move(name), std::move(bytes), 0, 0, std::move(error_prefix), {}, {}};
}

std::vector<DecodeCase> decode_cases() {
  std::vector<DecodeCase> c;
  c.push_back(refused("Empty", {}, "probe: "));
  c.push_back(refused("Text", bytes_of("just some words, not a sound at all\n"), "probe: "));
  {
    WavFixture s = ramp_wav(2, 44100, 100);
    s.extra_chunk_id = "LIST";
    s.extra_chunk_size = 3;
    c.push_back(decodes("OddChunkBeforeData", write_wav(s), 100, 2));
  }
  {
    WavFixture s = ramp_wav(1, 44100, 100);
    s.declared_data_size = 100000;
    c.push_back(decodes("DataLongerThanFile", write_wav(s), 100, 1));
  }
  {
    WavFixture s = ramp_wav(1, 44100, 0);
    c.push_back(refused("EmptyDataChunk", write_wav(s), "no samples decoded"));
  }
  c.push_back(refused("ListSizeHoldsFormatText", test_support::list_sized_as_format_text_wave(),
                      "probe: damaged RIFF chunk \"LIST\" at byte 12: it declares 544501094 "
                      "bytes where 16 are left"));
  const Bytes info = riff_chunk("LIST", info_list({riff_chunk("INAM", bytes_of("Sino"))}));
  const Bytes damaged_info =
      riff_chunk("LIST", info_list({riff_chunk("INAM", bytes_of("Sino"), 30)}));
  // The format and the samples are whole: what is damaged around them is
  // left out, and the samples are those written.
  c.push_back(decodes(
      "SubChunkRunsPastItsList",
      riff_wave({riff_chunk("fmt ", pcm_format()), damaged_info, riff_chunk("data", pcm_frames())}),
      100, 1, pcm_samples(),
      "the list at byte 36, whose chunk \"INAM\" at byte 48 declares 30 bytes "
      "where 4 are left"));
  c.push_back(decodes("ListAfterTheDataRunsPastTheFile",
                      riff_wave({riff_chunk("fmt ", pcm_format()), riff_chunk("data", pcm_frames()),
                                 riff_chunk("LIST", info_list({}), 4000)}),
                      100, 1, pcm_samples(),
                      "the chunk \"LIST\" at byte 244 after the samples, which declares 4000 "
                      "bytes where 4 are left"));
  c.push_back(decodes("SecondDataRunsPastTheFile",
                      riff_wave({riff_chunk("fmt ", pcm_format()), riff_chunk("data", pcm_frames()),
                                 riff_chunk("data", pcm_frames(), 4000)}),
                      100, 1, pcm_samples(),
                      "the chunk \"data\" at byte 244 after the samples, which declares 4000 "
                      "bytes where 200 are left"));
  c.push_back(decodes("DamagedListsBeforeAndAfterTheData",
                      riff_wave({riff_chunk("fmt ", pcm_format()), damaged_info,
                                 riff_chunk("data", pcm_frames()), riff_chunk("junk", {}, 9)}),
                      100, 1, pcm_samples(),
                      "the list at byte 36, whose chunk \"INAM\" at byte 48 declares 30 bytes "
                      "where 4 are left and the chunk \"junk\" at byte 268"));
  {
    // Lists before and after the samples, odd sub-chunks padded, and the
    // last pad byte left out of the trailing list's size, as some writers do.
    Bytes trailing = riff_chunk("LIST", info_list({riff_chunk("ICMT", bytes_of("odd"))}));
    trailing[4] -= 1;
    trailing.pop_back();
    c.push_back(decodes("WellFormedListsAroundTheData",
                        riff_wave({riff_chunk("fmt ", pcm_format()), info,
                                   riff_chunk("data", pcm_frames()), trailing}),
                        100, 1, pcm_samples()));
  }
  // What the samples or the format need is damaged: the file is refused.
  c.push_back(refused(
      "ListRunsPastTheFile",
      riff_wave({riff_chunk("fmt ", pcm_format()), riff_chunk("LIST", info_list({}), 4000)}),
      "probe: damaged RIFF chunk \"LIST\" at byte 36"));
  c.push_back(
      refused("ListBeforeTheDataRunsPastTheFile",
              riff_wave({riff_chunk("fmt ", pcm_format()), riff_chunk("LIST", info_list({}), 4000),
                         riff_chunk("data", pcm_frames())}),
              "probe: damaged RIFF chunk \"LIST\" at byte 36: it declares 4000 bytes "
              "where"));
  c.push_back(
      refused("FormatRunsPastTheFile",
              riff_wave({riff_chunk("fmt ", pcm_format(), 900), riff_chunk("data", pcm_frames())}),
              "probe: damaged RIFF chunk \"fmt \" at byte 12"));
  c.push_back(
      refused("FormatAfterTheDataRunsPastTheFile",
              riff_wave({riff_chunk("data", pcm_frames()), riff_chunk("fmt ", pcm_format(), 900)}),
              "probe: damaged RIFF chunk \"fmt \" at byte 220"));
  {
    Bytes short_format = pcm_format();
    short_format.resize(14);
    c.push_back(
        refused("ShortFormat",
                riff_wave({riff_chunk("fmt ", short_format), riff_chunk("data", pcm_frames())}),
                "probe: the \"fmt \" chunk holds 14 bytes, fewer than 16"));
  }
  c.push_back(refused("NoFormatChunk", riff_wave({info, riff_chunk("data", pcm_frames())}),
                      "probe: no \"fmt \" chunk"));
  c.push_back(refused("NoDataChunk", riff_wave({riff_chunk("fmt ", pcm_format()), info}),
                      "probe: no \"data\" chunk"));
  c.push_back(decodes("BrokenHeaderMp3Payload", broken_wave_with(silent_mp3_frames(8)), 0, 2));
  {
    // The first attempt's error comes back, not the payload's.
    c.push_back(refused("BrokenHeaderBadPayload", broken_wave_with(bytes_of("not audio either")),
                        "probe: "));
    auto no_data = broken_wave_with({});
    no_data.resize(no_data.size() - 8);  // drop the "data" header
    c.push_back(refused("BrokenHeaderNoData", no_data, "probe: "));
  }
  return c;
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, DecodesOrFails) {
  const auto& tc = GetParam();
  std::string left_out = "not told";
  const auto pcm = decode::decode(tc.bytes, 44100, &left_out);
  if (!tc.error_prefix.empty()) {
    ASSERT_FALSE(pcm.has_value());
    EXPECT_EQ(pcm.error().message().rfind(tc.error_prefix, 0), 0u) << pcm.error().message();
    EXPECT_EQ(left_out, "");
    return;
  }
  ASSERT_TRUE(pcm.has_value()) << pcm.error().message();
  if (tc.name.rfind("BrokenHeader", 0) == 0) {
    EXPECT_FALSE(decode::decode_probe(tc.bytes, 44100));
  }
  EXPECT_EQ(pcm->channels, tc.channels);
  if (tc.frames != 0) {
    EXPECT_EQ(pcm->frames(), tc.frames);
  }
  EXPECT_FALSE(pcm->samples.empty());
  if (!tc.samples.empty()) {
    EXPECT_EQ(pcm->samples, tc.samples);
  }
  if (tc.left_out.empty()) {
    EXPECT_EQ(left_out, "");
  } else {
    EXPECT_EQ(left_out.rfind(tc.left_out, 0), 0u) << left_out;
  }
}

INSTANTIATE_TEST_SUITE_P(Decode, DecodeTable, ::testing::ValuesIn(decode_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Decode, FileAtTargetRateKeepsSamples) {
  const WavFixture s = ramp_wav(2, 22050, 50);
  const auto pcm = decode::decode(write_wav(s), 22050);
  ASSERT_TRUE(pcm.has_value()) << pcm.error().message();
  ASSERT_EQ(pcm->samples.size(), s.samples.size());
  for (std::size_t i = 0; i < s.samples.size(); ++i)
    EXPECT_FLOAT_EQ(pcm->samples[i], static_cast<float>(s.samples[i]) / 32768.0F) << i;
}

TEST(Decode, ResamplesToTargetRate) {
  const auto pcm = decode::decode(write_wav(ramp_wav(1, 22050, 40)), 44100);
  ASSERT_TRUE(pcm.has_value()) << pcm.error().message();
  EXPECT_EQ(pcm->frames(), 80u);
}

TEST(Decode, Mp3FramesGiveSilenceAtTheirRate) {
  const auto pcm = decode::decode(silent_mp3_frames(10), 44100);
  ASSERT_TRUE(pcm.has_value()) << pcm.error().message();
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_GT(pcm->frames(), 0u);
  EXPECT_EQ(pcm->frames() % 1152, 0u);
  for (float v : pcm->samples) ASSERT_EQ(v, 0.0F);
}

TEST(Decode, GarbageAfterMpegSyncFails) {
  // Frame headers that promise audio but are not followed by frames.
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 64; ++i) bytes.insert(bytes.end(), {0xFF, 0xFB, 0x90, 0x00, 0x13, 0x37});
  const auto pcm = decode::decode(bytes, 44100);
  EXPECT_FALSE(pcm.has_value());
}

// A memory file libsndfile can write a WAVE into.
struct LibraryMemoryFile {
  std::vector<std::uint8_t> bytes;
  sf_count_t pos = 0;
};

// The samples (interleaved) as libsndfile itself writes them in `format`,
// with a title and a comment (a list of text chunks) when `tags` is set.
std::vector<std::uint8_t> library_wav(int format, int channels, int rate,
                                      const std::vector<short>& samples, bool tags) {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* u) {
    return static_cast<sf_count_t>(static_cast<LibraryMemoryFile*>(u)->bytes.size());
  };
  io.seek = [](sf_count_t off, int whence, void* u) {
    auto* f = static_cast<LibraryMemoryFile*>(u);
    const sf_count_t base = whence == SEEK_CUR   ? f->pos
                            : whence == SEEK_END ? static_cast<sf_count_t>(f->bytes.size())
                                                 : 0;
    f->pos = base + off;
    return f->pos;
  };
  io.read = [](void* ptr, sf_count_t n, void* u) {
    auto* f = static_cast<LibraryMemoryFile*>(u);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    const sf_count_t got = std::max<sf_count_t>(0, std::min(n, size - f->pos));
    if (got > 0) std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<std::size_t>(got));
    f->pos += got;
    return got;
  };
  io.write = [](const void* ptr, sf_count_t n, void* u) {
    auto* f = static_cast<LibraryMemoryFile*>(u);
    const auto end = static_cast<std::size_t>(f->pos + n);
    if (f->bytes.size() < end) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<std::size_t>(n));
    f->pos += n;
    return n;
  };
  io.tell = [](void* u) { return static_cast<LibraryMemoryFile*>(u)->pos; };
  LibraryMemoryFile mem;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &mem);
  if (f == nullptr) return {};
  if (tags) {
    sf_set_string(f, SF_STR_TITLE, "Canto");
    sf_set_string(f, SF_STR_COMMENT, "odd");
  }
  // As floats in [-1, 1], which the library scales for every format.
  std::vector<float> scaled;
  for (const short v : samples) scaled.push_back(static_cast<float>(v) / 32768.0F);
  sf_writef_float(f, scaled.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
  return mem.bytes;
}

struct LibraryWave {
  std::string name;
  int format = 0;
  int channels = 1;
  int rate = 44100;
  bool tags = false;
  // How far a decoded sample may lie from the one written (after the
  // coder's first few samples); 0 checks only the frame and channel counts.
  float tolerance = 0.0F;
};

class LibraryWaves : public ::testing::TestWithParam<LibraryWave> {};

// What the library needs of a file it wrote itself (the fact chunk, the
// format's extension, the coefficients of MS ADPCM) is all in the minimal
// wave of the "fmt " and "data" chunks that it reads back.
TEST_P(LibraryWaves, DecodeThroughTheMinimalWave) {
  const auto& tc = GetParam();
  std::vector<short> in;
  for (int i = 0; i < 2000 * tc.channels; ++i)
    in.push_back(static_cast<short>(8000 * std::sin((i / tc.channels) * 0.05 + i % tc.channels)));
  const auto bytes = library_wav(tc.format, tc.channels, tc.rate, in, tc.tags);
  ASSERT_FALSE(bytes.empty());
  const auto pcm = decode::decode_probe(bytes, static_cast<std::uint32_t>(tc.rate));
  ASSERT_TRUE(pcm.has_value()) << pcm.error().message();
  ASSERT_EQ(pcm->channels, tc.channels);
  ASSERT_GE(pcm->samples.size(), in.size());  // whole blocks of the coder
  if (tc.tolerance == 0.0F) return;
  // The coder's step size needs a few samples to adapt from its start.
  for (std::size_t i = 32 * tc.channels; i < in.size(); ++i)
    ASSERT_NEAR(pcm->samples[i], in[i] / 32768.0F, tc.tolerance) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Decode, LibraryWaves,
    ::testing::Values(
        LibraryWave{"Pcm16StereoWithTags", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, true, 1e-4F},
        LibraryWave{"FloatWithItsFactChunk", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, false,
                    1e-4F},
        LibraryWave{"ExtensibleFourChannels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 4, 48000, false,
                    1e-4F},
        LibraryWave{"ImaAdpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 44100, false, 0.02F},
        LibraryWave{"MsAdpcmStereoWithTags", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 22050, true,
                    0.05F},
        LibraryWave{"MuLaw", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000, false, 0.01F},
        LibraryWave{"Gsm610", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000, false, 0.0F}),
    [](const auto& info) { return info.param.name; });

TEST(Resample, DoublesMonoWithMidpointsAndHeldEnd) {
  const std::vector<float> in{0.0F, 1.0F, 3.0F, -1.0F};
  const auto out = decode::resample(in, 1, 22050, 44100);
  const std::vector<float> expected{0.0F, 0.5F, 1.0F, 2.0F, 3.0F, 1.0F, -1.0F, -1.0F};
  EXPECT_EQ(out, expected);
}

TEST(Resample, StereoDownsampleKeepsChannelsApart) {
  constexpr std::size_t kFrames = 1000;
  std::vector<float> in;
  for (std::size_t f = 0; f < kFrames; ++f) {
    in.push_back(0.25F);
    in.push_back(-0.75F);
  }
  const auto out = decode::resample(in, 2, 48000, 44100);
  ASSERT_EQ(out.size(), 2 * (44100 * kFrames / 48000));
  for (std::size_t i = 0; i < out.size(); i += 2) {
    ASSERT_EQ(out[i], 0.25F);
    ASSERT_EQ(out[i + 1], -0.75F);
  }
}

TEST(Resample, FewerSamplesThanChannelsIsEmpty) {
  const std::vector<float> in{0.5F};
  EXPECT_TRUE(decode::resample(in, 2, 22050, 44100).empty());
  EXPECT_TRUE(decode::resample({}, 1, 22050, 44100).empty());
}

}  // namespace
}  // namespace kelvanor::audio::decode_test
