// The deterministic random sources the effect kinds and the sound cues share.
// Every kind seeds its own state at construction, so one effect looks and
// sounds the same on every client that spawns it.
//
// Threads: pure functions.
// Failure: nothing here fails.
#pragma once

#include <cstdint>

namespace kelvanor::effects {

// One step of the 32-bit xorshift (shifts 13, 17, 5). A state that is not 0
// never becomes 0.
[[nodiscard]] constexpr std::uint32_t xorshift32(std::uint32_t x) noexcept {
  x ^= x << 13U;
  x ^= x >> 17U;
  x ^= x << 5U;
  return x;
}

}  // namespace kelvanor::effects
