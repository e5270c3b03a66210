// The local player's PK rank and points, shown near the bottom-right corner
// of the screen as glyph placements of the rank font (glyphs 0-9 the digits,
// 10 the separator).
//
// Pure functions: any thread. Nothing fails.
#pragma once

#include <kelvanor/game/show_digit.hpp>

#include <cstdint>
#include <vector>

namespace kelvanor::game::pk_rank {

// A glyph and the top-left corner of its cell, in user-interface pixels.
using RankHudQuad = show_digit::DigitQuad;

// The value's last one to four decimal digits, least significant first
// (as many as the value has, at most four).
[[nodiscard]] std::vector<std::uint64_t> digits(std::uint32_t value);

// The point digits (at most 9999) ending right of the separator, the
// separator, then the rank digits ending left of it; nothing while the
// rank or the points are not above 0.
[[nodiscard]] std::vector<RankHudQuad> pk_rank_hud_quads(std::int32_t rank, std::int32_t points,
                                                         float screen_width, float screen_height);

}  // namespace kelvanor::game::pk_rank
