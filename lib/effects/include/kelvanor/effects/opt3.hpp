// The effect bits of a unit's third option word, as the event handling
// compares an old and a new word to play or remove their effects.
//
// Threads: pure, any thread.
// Failure: nothing fails.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor::effects::opt3 {

// The bits 0x1 to 0x20000 set in `flags`, ascending; of 0x1, 0x2, 0x4 and
// 0x4000, which show one look between them, only the first set (in that
// order) is listed.
[[nodiscard]] std::vector<std::int32_t> opt3_bits(std::int32_t flags);

}  // namespace kelvanor::effects::opt3
