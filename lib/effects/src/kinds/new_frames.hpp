// The whole frames an update reaches for the first time, for the kinds that
// start something on given frames since creation however the frame time is
// split into updates.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kelvanor::effects {

// Calls `on_frame(g)` for every whole frame g from `last + 1` up to `upto`,
// never for a negative one; `g` is 64-bit so that no bound overflows.
template <class OnFrame>
void for_each_new_frame(std::int32_t last, std::int32_t upto, OnFrame on_frame) {
  for (std::int64_t g = std::max<std::int64_t>(std::int64_t{last} + 1, 0); g <= upto; ++g) {
    on_frame(g);
  }
}

}  // namespace kelvanor::effects
