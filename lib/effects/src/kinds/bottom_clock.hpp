// The clock the ground circles that draw straight from their age share:
// seconds since creation and the whole frames of 1/60 s they make.
//
// Threads: main thread. Failure: none.
#pragma once

#include <cstdint>

namespace kelvanor::effects {

struct BottomClock {
  float elapsed = 0.0F;     // seconds
  std::uint32_t frame = 0;  // whole frames of `elapsed`, saturating

  // Adds `dt` seconds; a negative or NaN clock counts 0 frames.
  void advance(float dt) noexcept;
};

}  // namespace kelvanor::effects
