// The sign over a player's open vending shop: the head board with the shop
// icon and the shop's title cut to the board's text width.
//
// Threads: main thread only.
// Failure: nothing fails; a missing icon picture draws the plain board.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game::vending_board {

inline constexpr std::string_view kIcon = "data/texture/유저인터페이스/shop.bmp";
// The widest title the board shows.
inline constexpr float kTitleWidth = 104.0F;

// Appends the sign centred on x, its bottom 5 pixels above y − lift.
void draw_board(std::vector<ui_core::UiDrawCall>& list, const helper::DialogContainer& frame,
                const ui_core::FontAtlas& font, float x, float y, float lift,
                std::string_view title);

// The sign frame's bitmaps, then the shop icon.
[[nodiscard]] std::vector<std::string> grf_texture_paths();

}  // namespace kelvanor::ui_component::game::vending_board
