// The sign board that floats above a character who has opened a chat room
// or a vending shop: a 140 x 32 box framed by the caller's dialog container,
// an icon (skinned look only) and a title.
//
// Threads: main thread only.
// Failure: nothing fails; an empty title draws no text.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::helper::head_board {

inline constexpr float kWidth = 140.0F;
inline constexpr float kHeight = 32.0F;

// Appends the board centred on `x`, its bottom edge 5 pixels above
// y − lift.
void draw_board(std::vector<ui_core::UiDrawCall>& list, const DialogContainer& container,
                const ui_core::FontAtlas& font, float x, float y, float lift, std::string_view icon,
                std::string_view title);

// The container's nine pieces followed by `extra`.
[[nodiscard]] std::vector<std::string> grf_texture_paths(std::span<const std::string_view> extra);

// The text when it fits `max_width`, else its longest prefix that fits with
// "…" after it (just "…" when not even the first character does).
[[nodiscard]] std::string truncate_to_width(std::string_view text, float max_width,
                                            const ui_core::FontAtlas& font);

}  // namespace kelvanor::ui_component::helper::head_board
