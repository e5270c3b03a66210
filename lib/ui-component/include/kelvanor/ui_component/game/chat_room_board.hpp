// The sign over the owner of a chat room: the head board with an open or
// closed icon, the room's title and its member count.
//
// Threads: main thread only.
// Failure: nothing fails; a missing icon picture draws the plain board.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game::chat_room_board {

inline constexpr std::string_view kOpenIcon = "data/texture/유저인터페이스/chat_open.bmp";
inline constexpr std::string_view kClosedIcon = "data/texture/유저인터페이스/chat_close.bmp";
// The widest title and count the board shows.
inline constexpr float kTextWidth = 104.0F;

// The sign's text: the title cut so that it and the count fit, then
// " (count/limit)" except for room kind 3.
[[nodiscard]] std::string sign_text(const ui_core::FontAtlas& font, std::uint8_t kind,
                                    std::string_view title, std::int16_t count, std::int16_t limit);

// Appends the sign centred on x, its bottom 5 pixels above y − lift; the
// closed icon for room kind 0, the open one otherwise.
void draw_board(std::vector<ui_core::UiDrawCall>& list, const helper::DialogContainer& frame,
                const ui_core::FontAtlas& font, float x, float y, float lift, std::uint8_t kind,
                std::string_view title, std::int16_t count, std::int16_t limit);

// The sign frame's bitmaps, then the open and closed icons.
[[nodiscard]] std::vector<std::string> grf_texture_paths();

}  // namespace kelvanor::ui_component::game::chat_room_board
