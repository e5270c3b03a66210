// The deterministic random sources and the angle factor the effect kinds and
// the sound cues share. Every kind seeds its own state at construction, so one
// effect looks and sounds the same on every client that spawns it.
//
// Threads: pure functions.
// Failure: nothing here fails.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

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

// A 64-bit digest of a position: SipHash-1-3 with both keys 0 over the bit
// patterns of x, y and z, each as four little-endian bytes. Equal positions
// give equal digests on every client.
[[nodiscard]] constexpr std::uint64_t position_hash(std::array<float, 3> position) noexcept {
  std::uint64_t v0 = 0x736F6D6570736575ULL;
  std::uint64_t v1 = 0x646F72616E646F6DULL;
  std::uint64_t v2 = 0x6C7967656E657261ULL;
  std::uint64_t v3 = 0x7465646279746573ULL;
  const auto round = [&] {
    v0 += v1;
    v1 = std::rotl(v1, 13) ^ v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16) ^ v2;
    v0 += v3;
    v3 = std::rotl(v3, 21) ^ v0;
    v2 += v1;
    v1 = std::rotl(v1, 17) ^ v2;
    v2 = std::rotl(v2, 32);
  };
  const auto compress = [&](std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  };
  compress(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(position[0])) |
           static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(position[1])) << 32U);
  // The 4-byte tail, with the message length (12) in the top byte.
  compress(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(position[2])) | 12ULL << 56U);
  v2 ^= 0xFFU;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

// A value in [0, 1) drawn from a position digest and a small index, in
// steps of 2^-24.
[[nodiscard]] constexpr float hash_unit(std::uint64_t hash, std::uint64_t k) noexcept {
  std::uint64_t z = hash * 0x9E3779B97F4A7C15ULL + k;
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return static_cast<float>(z >> 40U) * (1.0F / 16777216.0F);
}

}  // namespace kelvanor::effects
