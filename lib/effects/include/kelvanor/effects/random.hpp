// The deterministic random sources and the angle factor the effect kinds and
// the sound cues share. Every kind seeds its own state at construction, so one
// effect looks and sounds the same on every client that spawns it.
//
// Threads: pure functions.
// Failure: nothing here fails.
#pragma once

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

// Two, three and four steps of the generator in one multiply and add each,
// for kinds that draw several values from one state at a time.
[[nodiscard]] constexpr std::uint32_t lcg_step2(std::uint32_t state) noexcept {
  return state * 389569705U + 1196435762U;
}
[[nodiscard]] constexpr std::uint32_t lcg_step3(std::uint32_t state) noexcept {
  return state * 0xAF490A95U + 0xD1CCF6E9U;
}
[[nodiscard]] constexpr std::uint32_t lcg_step4(std::uint32_t state) noexcept {
  return state * 0x0979E791U + 0xAAF95334U;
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

}  // namespace kelvanor::effects
