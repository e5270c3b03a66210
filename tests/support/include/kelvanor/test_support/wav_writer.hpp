// Lays out small RIFF WAVE files (16-bit PCM), RIFF chunks of any kind
// (damaged ones too) and silent MPEG-1 Layer III frames byte by byte, for
// test sounds and music. Test-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <kelvanor/test_support/fixture_writer.hpp>

namespace kelvanor::test_support {

struct WavFixture {
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = 44100;
  std::vector<std::int16_t> samples;  // interleaved
  // An extra chunk before "fmt " is written when its id is not empty; an odd
  // size is followed by the pad byte.
  std::string_view extra_chunk_id;
  std::size_t extra_chunk_size = 0;
  // The size the "data" header declares, when it should lie.
  std::optional<std::uint32_t> declared_data_size;
  // Bytes written as the "data" payload in place of `samples` (still PCM
  // in the "fmt " chunk unless `fmt_size` breaks it).
  std::optional<std::vector<std::uint8_t>> raw_data;
  // The "fmt " chunk's size; under 16 it is cut short and unreadable.
  std::uint32_t fmt_size = 16;
};

inline std::vector<std::uint8_t> write_wav(const WavFixture& wav) {
  FixtureWriter w;
  w.text("RIFF").u32(0).text("WAVE");
  if (!wav.extra_chunk_id.empty()) {
    w.text(wav.extra_chunk_id).u32(static_cast<std::uint32_t>(wav.extra_chunk_size));
    w.fill(0x5A, wav.extra_chunk_size);
    if (wav.extra_chunk_size % 2 == 1) w.u8(0);
  }
  FixtureWriter fmt;
  fmt.u16(1).u16(wav.channels).u32(wav.sample_rate);
  fmt.u32(wav.sample_rate * wav.channels * 2u).u16(static_cast<std::uint16_t>(wav.channels * 2u));
  fmt.u16(16);
  auto fmt_body = fmt.take();
  fmt_body.resize(wav.fmt_size, 0);  // cut or padded to the declared size
  w.text("fmt ").u32(wav.fmt_size).bytes(fmt_body);
  if (wav.fmt_size % 2 == 1) w.u8(0);
  std::vector<std::uint8_t> payload;
  if (wav.raw_data) {
    payload = *wav.raw_data;
  } else {
    FixtureWriter d;
    for (auto s : wav.samples) d.i16(s);
    payload = d.take();
  }
  w.text("data").u32(wav.declared_data_size.value_or(static_cast<std::uint32_t>(payload.size())));
  w.bytes(payload);
  auto out = w.take();
  const auto riff_size = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff_size >> (8 * i));
  return out;
}

// A mono WAV of `frames` frames at `rate` whose samples count up from 1000
// (frame i holds 1000 + i): small, decodable, and no frame is silent.
inline std::vector<std::uint8_t> ramp_wav(std::size_t frames, std::uint32_t rate = 48000) {
  WavFixture fixture;
  fixture.sample_rate = rate;
  for (std::size_t i = 0; i < frames; ++i) {
    fixture.samples.push_back(static_cast<std::int16_t>(1000 + i));
  }
  return write_wav(fixture);
}

// One RIFF chunk: its id, the size its header declares (the payload's own
// size unless told otherwise), its payload and the pad byte of an odd one.
inline std::vector<std::uint8_t> riff_chunk(std::string_view id,
                                            std::span<const std::uint8_t> payload,
                                            std::optional<std::uint32_t> declared = std::nullopt) {
  FixtureWriter w;
  w.text(id).u32(declared.value_or(static_cast<std::uint32_t>(payload.size()))).bytes(payload);
  if (payload.size() % 2 == 1) w.u8(0);
  return w.take();
}

// "RIFF", the size of what follows, "WAVE", then the chunks as given.
inline std::vector<std::uint8_t> riff_wave(
    std::initializer_list<std::vector<std::uint8_t>> chunks) {
  FixtureWriter w;
  w.text("RIFF").u32(0).text("WAVE");
  for (const auto& chunk : chunks) w.bytes(chunk);
  auto out = w.take();
  const auto size = static_cast<std::uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
  return out;
}

// A wave the sound-file library's own chunk walk never returns on: after
// the head (whose RIFF size is 0), a "LIST" chunk whose size field holds the
// text "fmt " (544,501,094 bytes, far past the file's end), then a run of
// 0xFF bytes and 0xFFFFFFEF.
inline std::vector<std::uint8_t> list_sized_as_format_text_wave() {
  FixtureWriter w;
  w.text("RIFF").u32(0).text("WAVE");
  w.text("LIST").text("fmt ").fill(0xFF, 12).u32(0xFFFFFFEF);
  return w.take();
}

// `count` MPEG-1 Layer III frames, 128 kbit/s, 44,100 Hz, joint-less stereo,
// no padding, no CRC: a valid header and all-zero side information and main
// data, which decode to 1,152 frames of silence each.
inline std::vector<std::uint8_t> silent_mp3_frames(std::size_t count) {
  constexpr std::size_t kFrameBytes = 144 * 128000 / 44100;  // 417
  FixtureWriter w;
  for (std::size_t i = 0; i < count; ++i) w.bytes({0xFF, 0xFB, 0x90, 0x00}).zeros(kFrameBytes - 4);
  return w.take();
}

}  // namespace kelvanor::test_support
