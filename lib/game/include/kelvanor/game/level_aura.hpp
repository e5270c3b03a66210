// Whether a unit shows the PK-rank aura.
//
// Pure: any thread. Nothing fails.
#pragma once

#include <cstdint>

namespace kelvanor::game::level_aura {

// True for a player character (unit type 0) ranked 1 to 10 that is neither
// hidden, cloaked nor chase-walking (option bits 0x4006 all clear).
[[nodiscard]] constexpr bool pk_rank_aura_visible(std::uint8_t unit_type, std::uint32_t rank,
                                                  std::uint32_t options) {
  return unit_type == 0 && rank >= 1 && rank <= 10 && (options & 0x4006u) == 0;
}

}  // namespace kelvanor::game::level_aura
