// The deterministic random sources and the angle factor the effect kinds and
// the sound cues share. Every kind seeds its own state at construction, so one
// effect looks and sounds the same on every client that spawns it.
//
// Threads: pure functions.
// Failure: nothing here fails.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvanor::effects {

// Degrees to radians, in the single-precision value every kind multiplies by.
inline constexpr float kDegreesToRadians = 0.017453292F;

// One step of the 32-bit xorshift (shifts 13, 17, 5). A state that is not 0
// never becomes 0.
[[nodiscard]] constexpr std::uint32_t xorshift32(std::uint32_t x) noexcept {
  x ^= x << 13U;
  x ^= x >> 17U;
  x ^= x << 5U;
  return x;
}

// One step of the 32-bit linear congruential generator (wrapping).
[[nodiscard]] constexpr std::uint32_t lcg_step(std::uint32_t state) noexcept {
  return state * 1664525U + 1013904223U;
}

// The usual reading of a generator state: its top 24 bits as a value in
// [0, 1), exact in single precision.
[[nodiscard]] constexpr float lcg_unit(std::uint32_t state) noexcept {
  return static_cast<float>(state >> 8U) * (1.0F / 16777216.0F);
}

// Steps the generator and reads its new state as a value from (a, b).
[[nodiscard]] constexpr float lcg_draw(std::uint32_t& state, float a, float b) noexcept {
  state = lcg_step(state);
  return a + lcg_unit(state) * (b - a);
}

// The whole state over 2^32; rounding to single precision can give 1.
[[nodiscard]] constexpr float lcg_unit_full(std::uint32_t state) noexcept {
  return static_cast<float>(state) * (1.0F / 4294967296.0F);
}

// A seed drawn from a spawn position, so that two effects at one spot agree
// and effects at different spots differ; `salt` is the kind's own constant.
[[nodiscard]] constexpr std::uint32_t position_seed(float x, float z, std::uint32_t salt) noexcept {
  return std::rotl(std::bit_cast<std::uint32_t>(z), 13) ^ std::bit_cast<std::uint32_t>(x) ^ salt;
}

// A value in [0, 1) fixed by a seed and an index (a frame or an element), in
// steps of 1/100000.
[[nodiscard]] constexpr float frame_hash(std::uint32_t seed, std::uint32_t k) noexcept {
  const std::uint32_t v = seed + 0x9E3779B9U + k * 0x9E37U;
  return static_cast<float>((v ^ (v >> 15U)) % 100000U) / 100000.0F;
}

// SipHash with the round counts as parameters (c compression rounds per
// block, d finalisation rounds), 64-bit output. All arithmetic wraps.
template <int CRounds, int DRounds>
[[nodiscard]] constexpr std::uint64_t siphash(std::uint64_t k0, std::uint64_t k1,
                                              std::span<const std::uint8_t> message) noexcept {
  std::uint64_t v0 = k0 ^ 0x736F6D6570736575ULL;
  std::uint64_t v1 = k1 ^ 0x646F72616E646F6DULL;
  std::uint64_t v2 = k0 ^ 0x6C7967656E657261ULL;
  std::uint64_t v3 = k1 ^ 0x7465646279746573ULL;
  const auto round = [&]() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  };
  const auto compress = [&](std::uint64_t m) {
    v3 ^= m;
    for (int i = 0; i < CRounds; ++i) {
      round();
    }
    v0 ^= m;
  };
  const std::size_t whole = message.size() / 8U * 8U;
  for (std::size_t at = 0; at < whole; at += 8U) {
    std::uint64_t m = 0;
    for (std::size_t b = 0; b < 8U; ++b) {
      m |= static_cast<std::uint64_t>(message[at + b]) << (8U * b);
    }
    compress(m);
  }
  // The last block holds the tail bytes and the message length in its top byte.
  std::uint64_t last = static_cast<std::uint64_t>(message.size()) << 56U;
  for (std::size_t b = 0; whole + b < message.size(); ++b) {
    last |= static_cast<std::uint64_t>(message[whole + b]) << (8U * b);
  }
  compress(last);
  v2 ^= 0xFFU;
  for (int i = 0; i < DRounds; ++i) {
    round();
  }
  return v0 ^ v1 ^ v2 ^ v3;
}

// A 64-bit hash of a spawn position: SipHash-1-3 with a zero key over the
// bit patterns of x, y and z as little-endian 32-bit words, so the same
// effect at the same place always draws the same random values.
// `position` is (x, y, z), the draw records' `Float3`.
[[nodiscard]] constexpr std::uint64_t position_hash(const std::array<float, 3>& position) noexcept {
  std::array<std::uint8_t, 12> bytes{};
  const std::array<std::uint32_t, 3> words{std::bit_cast<std::uint32_t>(position[0]),
                                           std::bit_cast<std::uint32_t>(position[1]),
                                           std::bit_cast<std::uint32_t>(position[2])};
  for (std::size_t w = 0; w < words.size(); ++w) {
    for (std::size_t b = 0; b < 4U; ++b) {
      bytes[w * 4U + b] = static_cast<std::uint8_t>(words[w] >> (8U * b));
    }
  }
  return siphash<1, 3>(0, 0, bytes);
}

// The k-th value in [0, 1) drawn from a position hash: a SplitMix-style
// finaliser whose top 24 bits are exact in single precision.
[[nodiscard]] constexpr float hash_unit(std::uint64_t hash, std::uint64_t k) noexcept {
  std::uint64_t z = hash * 0x9E3779B97F4A7C15ULL + k;
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return static_cast<float>(z >> 40U) * (1.0F / 16777216.0F);
}

}  // namespace kelvanor::effects
