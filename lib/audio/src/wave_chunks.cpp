#include "wave_chunks.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include <fmt/format.h>

namespace kelvanor::audio::decode {

namespace {

constexpr std::size_t kHeadBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// The fields every "fmt " chunk holds: format tag, channels, rate, byte
// rate, block align, bits per sample.
constexpr std::size_t kFormatFieldBytes = 16;

std::uint32_t u32_at(ByteSpan b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_id(std::vector<std::uint8_t>& out, std::string_view id) {
  out.insert(out.end(), id.begin(), id.end());
}

bool id_is(ByteSpan b, std::size_t at, std::string_view id) {
  return std::memcmp(b.data() + at, id.data(), 4) == 0;
}

// A chunk id as a log line can show it: printable ASCII as it is, any other
// byte as \xNN.
std::string printable_id(ByteSpan b, std::size_t at) {
  std::string out;
  for (std::size_t i = at; i < at + 4; ++i) {
    const std::uint8_t c = b[i];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
      out.push_back(static_cast<char>(c));
    else
      out += fmt::format("\\x{:02X}", c);
  }
  return out;
}

std::string overrun(ByteSpan b, std::size_t at, std::uint64_t size, std::uint64_t left) {
  return fmt::format("damaged RIFF chunk \"{}\" at byte {}: it declares {} bytes where {} are left",
                     printable_id(b, at), at, size, left);
}

// The first sub-chunk of a list's payload (after its 4-byte list type) that
// does not fit in what is left of the list, told as what the minimal wave
// leaves out; none when every one fits.
std::optional<std::string> check_list(ByteSpan b, std::size_t payload, std::size_t end) {
  if (end - payload < 4) return std::nullopt;  // no list type: an empty list
  std::size_t at = payload + 4;
  while (end - at >= kChunkHeaderBytes) {
    const std::uint64_t size = u32_at(b, at + 4);
    const std::uint64_t left = end - at - kChunkHeaderBytes;
    if (size > left)
      return fmt::format(
          "the list at byte {}, whose chunk \"{}\" at byte {} declares {} bytes "
          "where {} are left",
          payload - kChunkHeaderBytes, printable_id(b, at), at, size, left);
    at += kChunkHeaderBytes + static_cast<std::size_t>(size);
    if (size & 1) {
      if (at == end) break;  // the last pad byte left out of the list's size
      ++at;
    }
  }
  return std::nullopt;
}

}  // namespace

bool is_riff_wave(ByteSpan b) {
  return b.size() >= kHeadBytes && id_is(b, 0, "RIFF") && id_is(b, 8, "WAVE");
}

WaveChunks walk_wave(ByteSpan b) {
  WaveChunks chunks;
  if (!is_riff_wave(b)) return chunks;
  std::size_t at = kHeadBytes;
  while (b.size() - at >= kChunkHeaderBytes) {
    const std::uint64_t size = u32_at(b, at + 4);
    const std::size_t payload = at + kChunkHeaderBytes;
    const std::uint64_t left = b.size() - payload;
    if (id_is(b, at, "data") && !chunks.data) {
      chunks.data = b.subspan(payload, static_cast<std::size_t>(std::min(size, left)));
      if (size > left) break;  // cut short: nothing can follow
    } else if (size > left) {
      // A second "data" chunk is left out as any other: only the first plays.
      // After the samples nothing more is needed, unless it is the format.
      if (chunks.data && !id_is(b, at, "fmt ")) {
        chunks.left_out.push_back(fmt::format(
            "the chunk \"{}\" at byte {} after the samples, which declares {} bytes where {} "
            "are left",
            printable_id(b, at), at, size, left));
      } else if (!chunks.fault) {
        chunks.fault = overrun(b, at, size, left);
      }
      break;
    } else if (id_is(b, at, "fmt ")) {
      if (!chunks.format) chunks.format = b.subspan(payload, static_cast<std::size_t>(size));
    } else if (id_is(b, at, "LIST")) {
      // The list's own size still tells where the next chunk starts.
      if (auto damaged = check_list(b, payload, payload + static_cast<std::size_t>(size)))
        chunks.left_out.push_back(std::move(*damaged));
    }
    // The pad byte of an odd size may be missing at the very end.
    const std::uint64_t next = payload + size + (size & 1);
    if (next >= b.size()) break;
    at = static_cast<std::size_t>(next);
  }
  return chunks;
}

std::string left_out_text(const std::vector<std::string>& left_out) {
  return fmt::format("{}", fmt::join(left_out, " and "));
}

// The rule of what plays and what is refused is told beside the
// declaration.
tl::expected<MinimalWave, std::string> minimal_wave(ByteSpan bytes) {
  WaveChunks chunks = walk_wave(bytes);
  if (chunks.fault) return tl::make_unexpected(*chunks.fault);
  if (!chunks.format) return tl::make_unexpected(std::string("no \"fmt \" chunk"));
  if (chunks.format->size() < kFormatFieldBytes)
    return tl::make_unexpected(fmt::format("the \"fmt \" chunk holds {} bytes, fewer than {}",
                                           chunks.format->size(), kFormatFieldBytes));
  if (!chunks.data) return tl::make_unexpected(std::string("no \"data\" chunk"));
  const ByteSpan format = *chunks.format;
  MinimalWave wave;
  wave.left_out = std::move(chunks.left_out);
  wave.data = *chunks.data;
  wave.pad = wave.data.size() & 1;
  const std::size_t format_pad = format.size() & 1;
  const std::uint64_t riff_size = 4 + kChunkHeaderBytes + format.size() + format_pad +
                                  kChunkHeaderBytes + wave.data.size() + wave.pad;
  // Both sizes come from 32-bit fields, so only their sum can be too large.
  if (riff_size > std::numeric_limits<std::uint32_t>::max())
    return tl::make_unexpected(std::string("the wave is larger than a RIFF file can be"));
  auto& head = wave.head;
  put_id(head, "RIFF");
  put_u32(head, static_cast<std::uint32_t>(riff_size));
  put_id(head, "WAVE");
  put_id(head, "fmt ");
  put_u32(head, static_cast<std::uint32_t>(format.size()));
  head.insert(head.end(), format.begin(), format.end());
  if (format_pad != 0) head.push_back(0);
  put_id(head, "data");
  put_u32(head, static_cast<std::uint32_t>(wave.data.size()));
  return wave;
}

}  // namespace kelvanor::audio::decode
