#include <kelvanor/formats/gr2/oodle.hpp>
#include <kelvanor/formats/gr2/range_coder.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace kelvanor::formats::gr2::oodle {
namespace {

using range_coder::Decoder;
using range_coder::UniformEscape;
using range_coder::Window;

constexpr std::uint32_t kLengthSymbols = 65;

// Bytes copied by each length symbol: 0 is a literal, 1 to 60 a match of
// N + 1 bytes, 61 to 64 the long matches.
constexpr std::array<std::uint32_t, kLengthSymbols> make_match_lengths() {
  std::array<std::uint32_t, kLengthSymbols> lengths{};
  lengths[0] = 1;
  for (std::uint32_t n = 1; n <= 60; ++n) lengths[n] = n + 1;
  lengths[61] = 128;
  lengths[62] = 192;
  lengths[63] = 256;
  lengths[64] = 512;
  return lengths;
}
constexpr auto kMatchLengths = make_match_lengths();

std::uint32_t read_le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The models of one block.
class Dictionary {
 public:
  Dictionary(const BlockParameters& p, std::uint64_t input_end)
      : input_end_(input_end),
        low_offsets_(static_cast<std::uint16_t>(std::min<std::uint32_t>(p.offset_limit, 4))),
        high_offsets_(static_cast<std::uint16_t>(p.high_offset_limit & 0xFFFF)),
        literals_(static_cast<std::uint16_t>(p.literal_limit)),
        literal_range_(p.literal_range),
        offset_limit_(p.offset_limit),
        low_offset_range_(std::min<std::uint32_t>(p.offset_limit, 4)) {
    lengths_.reserve(kLengthSymbols);
    // Contexts 0-15 use the limit in record byte 11, 16-31 byte 10, 32-47
    // byte 9, 48-64 byte 8.
    for (std::uint32_t i = 0; i < kLengthSymbols; ++i) {
      const std::size_t byte = i < 16 ? 3 : i < 32 ? 2 : i < 48 ? 1 : 0;
      lengths_.emplace_back(p.length_limits[byte]);
    }
  }

  // Decodes items until `pos` reaches `stop`; the last match may run past it.
  FormatResult<void> decompress_block(Decoder& decoder, std::span<std::uint8_t> out,
                                      std::uint64_t& pos, std::uint64_t stop) {
    while (pos < stop) {
      auto item = decompress_item(decoder, out, pos);
      if (!item) return item;
      // A sound stream ends within its bytes and the few zero bytes after
      // them; a damaged one would go on producing symbols from zero bits,
      // byte by byte, up to the sector's claimed size.
      if (decoder.position() > input_end_ + kReadSlack) {
        return tl::make_unexpected(
            FormatError::decompression_failed("oodle: stream read past its end"));
      }
    }
    return {};
  }

 private:
  // Decodes one item (a literal or a match) at `pos`.
  FormatResult<void> decompress_item(Decoder& decoder, std::span<std::uint8_t> out,
                                     std::uint64_t& pos) {
    const std::uint64_t end = out.size();
    auto symbol = lengths_[context_].decode_symbol(decoder, UniformEscape{kLengthSymbols});
    if (!symbol) return tl::make_unexpected(std::move(symbol.error()));
    // Learnt length symbols come from escapes below 65, so they index the table.
    context_ = *symbol;

    if (context_ == 0) {
      auto literal = literals_.decode_symbol(decoder, UniformEscape{literal_range_});
      if (!literal) return tl::make_unexpected(std::move(literal.error()));
      if (pos >= end)
        return tl::make_unexpected(FormatError::decompression_failed("oodle output overflow"));
      out[pos] = static_cast<std::uint8_t>(*literal);
      ++pos;
      ++count_;
      return {};
    }

    const std::uint32_t len = kMatchLengths[context_];
    auto low = low_offsets_.decode_symbol(decoder, UniformEscape{low_offset_range_});
    if (!low) return tl::make_unexpected(std::move(low.error()));
    const std::uint32_t high_range = (std::min(count_, offset_limit_) >> 2) + 1;
    auto high = high_offsets_.decode_symbol(decoder, UniformEscape{high_range});
    if (!high) return tl::make_unexpected(std::move(high.error()));
    const std::uint64_t off = 4 * std::uint64_t{*high} + *low + 1;
    count_ += len;
    if (pos < off || pos + len > end) {
      return tl::make_unexpected(FormatError::decompression_failed(
          fmt::format("oodle backref out of range: pos={} off={} size={}", pos, off, len)));
    }
    copy_match(out.data() + pos, off, len);
    pos += len;
    return {};
  }

  // Copies forward; an offset shorter than the length repeats the pattern.
  static void copy_match(std::uint8_t* dst, std::uint64_t off, std::uint32_t len) {
    const std::uint8_t* src = dst - off;
    if (off >= 16) {
      // Chunks of up to `off` bytes never overlap their source.
      const auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(off, len));
      std::uint32_t done = 0;
      while (done < len) {
        const std::uint32_t n = std::min(chunk, len - done);
        std::memcpy(dst + done, src + done, n);
        done += n;
      }
      return;
    }
    for (std::uint32_t i = 0; i < len; ++i) dst[i] = src[i];
  }

  // Bytes a decoder may fetch past its input: the reservoir's look-ahead.
  static constexpr std::uint64_t kReadSlack = 16;

  std::uint64_t input_end_;
  std::vector<Window> lengths_;
  Window low_offsets_;
  Window high_offsets_;
  Window literals_;
  std::uint32_t literal_range_;
  std::uint32_t offset_limit_;
  std::uint32_t low_offset_range_;
  std::uint32_t count_ = 0;
  std::uint16_t context_ = 0;
};

}  // namespace

BlockParameters BlockParameters::read(std::span<const std::uint8_t, 12> record) {
  const std::uint32_t w0 = read_le32(record.data());
  const std::uint32_t w1 = read_le32(record.data() + 4);
  BlockParameters p;
  p.literal_range = w0 & 0x1FF;
  p.offset_limit = w0 >> 9;
  p.literal_limit = w1 & 0x1FF;
  p.high_offset_limit = w1 >> 9;
  for (std::size_t i = 0; i < 4; ++i) p.length_limits[i] = record[8 + i];
  return p;
}

FormatResult<void> decompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                              std::uint32_t block_end_0, std::uint32_t block_end_1) {
  if (output.empty()) return {};
  if (input.size() < kHeaderSize) {
    return tl::make_unexpected(FormatError::decompression_failed("oodle: short header"));
  }
  BlockParameters params[3];
  for (std::size_t k = 0; k < 3; ++k) {
    params[k] = BlockParameters::read(input.subspan(12 * k).first<12>());
  }
  Decoder decoder(input, kHeaderSize);
  std::uint64_t pos = 0;
  const std::uint64_t stops[3] = {block_end_0, block_end_1, output.size()};
  for (std::size_t k = 0; k < 3; ++k) {
    if (pos >= stops[k]) continue;  // nothing to decode: no models needed
    Dictionary dictionary(params[k], input.size());
    auto block = dictionary.decompress_block(decoder, output, pos, stops[k]);
    if (!block) return block;
  }
  return {};
}

}  // namespace kelvanor::formats::gr2::oodle
