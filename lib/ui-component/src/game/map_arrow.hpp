// The player's arrow that the world map and the minimap share: a 12 x 12
// quad of the arrow picture around a centre, turned to the player's facing.
#pragma once

#include <kelvanor/ui_core/draw_data.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

inline constexpr std::string_view kMapArrowImage = "data/texture/유저인터페이스/map/map_arrow.bmp";

// The turn of the arrow for a facing 0 to 7: eight steps of a quarter of pi,
// facing 4 pointing up the picture. The subtraction wraps in 8 bits.
[[nodiscard]] float map_arrow_angle(std::uint8_t direction);

// Appends the arrow centred on (cx, cy) in white at `alpha`.
void push_map_arrow(std::vector<ui_core::UiDrawCall>& calls, float cx, float cy,
                    std::uint8_t direction, float alpha);

}  // namespace kelvanor::ui_component::game
