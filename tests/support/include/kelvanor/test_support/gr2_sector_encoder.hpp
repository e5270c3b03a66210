// Test-side encoder for compressed sectors of the skinned-model container:
// three blocks of LZ77 items (literals and matches), each decision coded
// with the adaptive models of `gr2_range_encoder.hpp`, one arithmetic stream
// through the whole sector behind the three 12-byte parameter records.
//
// It is a plain greedy matcher over hash chains: good enough to make
// realistic, well-compressed streams, and it can be told to take literals
// at random so that every model sees traffic. It shares no code with the
// decoder.
//
// Test-only; not thread-safe. Input the chosen parameters cannot express
// (a literal outside the literal range, a full model) throws
// std::invalid_argument.
#pragma once

#include <kelvanor/test_support/gr2_range_encoder.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvanor::test_support::gr2 {

// One block's parameters, as its 12-byte record holds them.
struct SectorBlockParameters {
  std::uint32_t literal_range = 256;        // 9 bits: escaped literals are uniform in [0, E)
  std::uint32_t offset_limit = 1U << 22;    // 23 bits: caps the high part of offsets
  std::uint32_t literal_limit = 256;        // 9 bits: limit of the literal model
  std::uint32_t high_offset_limit = 65535;  // 23 bits: limit of the high-offset model (mod 65536)
  // Limits of the length models 48–64, 32–47, 16–31 and 0–15 (record bytes 8 to 11).
  std::array<std::uint8_t, 4> length_limits = {65, 65, 65, 65};

  [[nodiscard]] std::array<std::uint8_t, 12> record() const {
    const std::uint32_t w0 = (literal_range & 0x1FFU) | (offset_limit << 9);
    const std::uint32_t w1 = (literal_limit & 0x1FFU) | (high_offset_limit << 9);
    std::array<std::uint8_t, 12> out{};
    for (int i = 0; i < 4; ++i) {
      out[i] = static_cast<std::uint8_t>(w0 >> (8 * i));
      out[4 + i] = static_cast<std::uint8_t>(w1 >> (8 * i));
      out[8 + i] = length_limits[i];
    }
    return out;
  }
};

struct SectorEncodeOptions {
  std::array<SectorBlockParameters, 3> blocks{};
  // Ends of the first two blocks inside the decompressed sector (the third
  // ends at its end). Either may exceed the other; the first must not exceed
  // the sector's size unless `literal_past_end` is set.
  std::uint32_t block_end_0 = 0;
  std::uint32_t block_end_1 = 0;
  // Chance of taking a literal where a match is available.
  double literal_chance = 0.0;
  // Chance of escaping a literal byte b as b + 256 when the literal range
  // allows it (the decoder keeps only the low 8 bits).
  double high_literal_chance = 0.0;
  // Shortest match worth taking.
  std::uint32_t min_match = 3;
  // Hash-chain candidates tried per position.
  std::uint32_t chain_depth = 32;
  // Appends one literal item (byte 0) after the last byte, inside block 0:
  // a stream for decoding with a first block end beyond the sector's size.
  bool literal_past_end = false;
  std::uint32_t seed = 1;
};

struct EncodedSector {
  std::vector<std::uint8_t> bytes;  // parameter records, then the arithmetic stream
  std::size_t literals = 0;
  std::size_t matches = 0;
  std::size_t overlapping_matches = 0;     // offset below length
  std::size_t block_crossings = 0;         // matches that ran past their block's end
  std::uint32_t widest_offset_escape = 0;  // largest range a new high offset was coded in
  std::array<std::size_t, 65> length_symbols{};
};

namespace sector_detail {

// Length symbol of a match length, or -1 when no symbol stands for it.
inline int length_symbol(std::uint32_t len) {
  if (len >= 2 && len <= 61) return static_cast<int>(len) - 1;
  switch (len) {
    case 128:
      return 61;
    case 192:
      return 62;
    case 256:
      return 63;
    case 512:
      return 64;
    default:
      return -1;
  }
}

// Longest codable length not above `len`, or 0.
inline std::uint32_t codable_length(std::uint32_t len) {
  if (len >= 512) return 512;
  if (len >= 256) return 256;
  if (len >= 192) return 192;
  if (len >= 128) return 128;
  if (len >= 61) return 61;
  return len >= 2 ? len : 0;
}

struct Models {
  explicit Models(const SectorBlockParameters& p)
      : low_offset(static_cast<std::uint16_t>(std::min<std::uint32_t>(p.offset_limit, 4))),
        high_offset(static_cast<std::uint16_t>(p.high_offset_limit & 0xFFFFU)),
        literal(static_cast<std::uint16_t>(p.literal_limit)),
        params(p) {
    for (std::size_t i = 0; i < 65; ++i) {
      const std::uint8_t limit = i < 16   ? p.length_limits[3]
                                 : i < 32 ? p.length_limits[2]
                                 : i < 48 ? p.length_limits[1]
                                          : p.length_limits[0];
      lengths.emplace_back(limit);
    }
  }
  std::vector<ModelEncoder> lengths;
  ModelEncoder low_offset;
  ModelEncoder high_offset;
  ModelEncoder literal;
  SectorBlockParameters params;
  std::uint32_t count = 0;
  std::uint16_t context = 0;
};

}  // namespace sector_detail

// Encodes `data` as one compressed sector.
inline EncodedSector encode_sector(std::span<const std::uint8_t> data,
                                   const SectorEncodeOptions& options) {
  using sector_detail::Models;
  EncodedSector result;
  std::vector<std::uint8_t> out;
  for (const auto& block : options.blocks) {
    const auto record = block.record();
    out.insert(out.end(), record.begin(), record.end());
  }
  if (data.size() > 0xFFFFFFFFULL) throw std::invalid_argument("sector too large");
  const auto end = static_cast<std::uint32_t>(data.size());
  if (end == 0) {
    result.bytes = std::move(out);
    return result;
  }

  std::mt19937 rng(options.seed);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  RangeEncoder enc;

  // Hash chains over 3-byte prefixes.
  constexpr std::uint32_t kHashBits = 15;
  std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int64_t> prev(data.size(), -1);
  auto hash_at = [&](std::uint64_t p) {
    const std::uint32_t v = std::uint32_t{data[p]} | (std::uint32_t{data[p + 1]} << 8) |
                            (std::uint32_t{data[p + 2]} << 16);
    return (v * 2654435761U) >> (32 - kHashBits);
  };
  std::uint64_t hashed = 0;  // positions below this are in the chains
  auto hash_up_to = [&](std::uint64_t p) {
    for (; hashed < p && hashed + 2 < data.size(); ++hashed) {
      const auto h = hash_at(hashed);
      prev[hashed] = head[h];
      head[h] = static_cast<std::int64_t>(hashed);
    }
    hashed = std::max(hashed, p);
  };

  auto code_literal = [&](Models& m, std::uint8_t byte) {
    auto& lengths = m.lengths[m.context];
    if (lengths.encode(enc, 0)) enc.encode_uniform(65, 0);
    const std::uint16_t plain = byte;
    const auto high = static_cast<std::uint16_t>(byte + 256);
    if (m.literal.knows(plain)) {
      m.literal.encode(enc, plain);
    } else if (m.literal.knows(high)) {
      m.literal.encode(enc, high);
    } else {
      std::uint16_t value = plain;
      if (high < m.params.literal_range && chance(rng) < options.high_literal_chance) {
        value = high;
      }
      m.literal.encode(enc, value);
      enc.encode_uniform(m.params.literal_range, value);
    }
    m.context = 0;
    ++m.count;
    ++result.literals;
    ++result.length_symbols[0];
  };
  auto can_code_literal = [&](Models& m, std::uint8_t byte) {
    if (!m.lengths[m.context].can_code(0)) return false;
    if (m.literal.knows(byte) || m.literal.knows(static_cast<std::uint16_t>(byte + 256))) {
      return true;
    }
    return m.literal.escape_open() && byte < m.params.literal_range;
  };
  // Whether offset `off` can be coded now, as (low part, high part).
  auto offset_parts = [&](Models& m,
                          std::uint64_t off) -> std::optional<std::array<std::uint32_t, 2>> {
    const std::uint32_t low_range = std::min<std::uint32_t>(m.params.offset_limit, 4);
    const std::uint64_t s = (off - 1) & 3U;
    const std::uint64_t u = (off - 1) >> 2;
    if (s >= low_range || u > 0xFFFF) return std::nullopt;
    const auto s16 = static_cast<std::uint16_t>(s);
    const auto u16 = static_cast<std::uint16_t>(u);
    if (!m.low_offset.can_code(s16)) return std::nullopt;
    if (!m.high_offset.knows(u16)) {
      const std::uint32_t range = (std::min(m.count, m.params.offset_limit) >> 2) + 1;
      if (!m.high_offset.escape_open() || u >= range) return std::nullopt;
    }
    return std::array<std::uint32_t, 2>{static_cast<std::uint32_t>(s),
                                        static_cast<std::uint32_t>(u)};
  };

  std::uint64_t pos = 0;
  const std::array<std::uint64_t, 3> stops = {options.block_end_0, options.block_end_1, end};
  for (std::size_t k = 0; k < 3; ++k) {
    Models m(options.blocks[k]);
    const std::uint64_t stop = stops[k];
    while (pos < stop) {
      if (pos >= end) {
        if (!options.literal_past_end || k != 0) {
          throw std::invalid_argument("block end beyond the sector");
        }
        code_literal(m, 0);
        ++pos;
        break;
      }
      // Best codable match.
      std::uint32_t best_len = 0;
      std::uint64_t best_off = 0;
      std::array<std::uint32_t, 2> best_parts{};
      const std::uint64_t room = std::min<std::uint64_t>(512, end - pos);
      auto consider = [&](std::uint64_t off) {
        if (off == 0 || off > pos) return;
        std::uint32_t len = 0;
        while (len < room && data[pos + len] == data[pos - off + len]) ++len;
        len = sector_detail::codable_length(len);
        while (len >= std::max<std::uint32_t>(options.min_match, 2)) {
          const int n = sector_detail::length_symbol(len);
          if (m.lengths[m.context].can_code(static_cast<std::uint16_t>(n))) break;
          len = sector_detail::codable_length(len - 1);
        }
        if (len < std::max<std::uint32_t>(options.min_match, 2) || len <= best_len) return;
        const auto parts = offset_parts(m, off);
        if (!parts) return;
        best_len = len;
        best_off = off;
        best_parts = *parts;
      };
      for (std::uint64_t off = 1; off <= 4; ++off) consider(off);
      if (pos + 2 < data.size()) {
        hash_up_to(pos);
        std::int64_t cand = head[hash_at(pos)];
        for (std::uint32_t depth = 0; cand >= 0 && depth < options.chain_depth; ++depth) {
          consider(pos - static_cast<std::uint64_t>(cand));
          cand = prev[static_cast<std::size_t>(cand)];
        }
      }
      const bool literal_ok = can_code_literal(m, data[pos]);
      const bool take_match =
          best_len > 0 && (!literal_ok || chance(rng) >= options.literal_chance);
      if (!take_match) {
        if (!literal_ok) {
          throw std::invalid_argument("sector encoder: nothing codable at " + std::to_string(pos));
        }
        code_literal(m, data[pos]);
        ++pos;
        continue;
      }
      const int n = sector_detail::length_symbol(best_len);
      if (m.lengths[m.context].encode(enc, static_cast<std::uint16_t>(n))) {
        enc.encode_uniform(65, static_cast<std::uint32_t>(n));
      }
      const auto s16 = static_cast<std::uint16_t>(best_parts[0]);
      const auto u16 = static_cast<std::uint16_t>(best_parts[1]);
      if (m.low_offset.encode(enc, s16)) {
        enc.encode_uniform(std::min<std::uint32_t>(m.params.offset_limit, 4), s16);
      }
      const std::uint32_t high_range = (std::min(m.count, m.params.offset_limit) >> 2) + 1;
      if (m.high_offset.encode(enc, u16)) {
        enc.encode_uniform(high_range, u16);
        result.widest_offset_escape = std::max(result.widest_offset_escape, high_range);
      }
      m.context = static_cast<std::uint16_t>(n);
      m.count += best_len;
      ++result.matches;
      ++result.length_symbols[static_cast<std::size_t>(n)];
      if (best_off < best_len) ++result.overlapping_matches;
      if (pos + best_len > stop) ++result.block_crossings;
      pos += best_len;
    }
  }
  const auto stream = enc.finish();
  out.insert(out.end(), stream.begin(), stream.end());
  result.bytes = std::move(out);
  return result;
}

}  // namespace kelvanor::test_support::gr2
