// The mark of a radio choice: the archive's round button, on or off, or
// without the archive's textures a small flat square, blue when chosen and
// grey otherwise. The windows draw their labels and hit areas beside it.
//
// Threads: main thread only, while the frame is built; keeps no state.
// Failure: nothing fails.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <string_view>

namespace kelvanor::ui_component::helper::radio_mark {

inline constexpr std::string_view kOnPath = "data/texture/유저인터페이스/radiobtn_on.bmp";
inline constexpr std::string_view kOffPath = "data/texture/유저인터페이스/radiobtn_off.bmp";
// The drawn square's colours.
inline constexpr ui_core::Color kChosen = {0.3F, 0.6F, 0.9F, 1.0F};
inline constexpr ui_core::Color kNotChosen = {0.3F, 0.3F, 0.35F, 1.0F};

// Textured: the 12 x 12 image at (x, y). Otherwise a 10 x 10 square at
// (x, y + 2), so that both sit on the same text line.
void draw(ui_core::UiFrame& frame, float x, float y, bool selected, bool textured);

}  // namespace kelvanor::ui_component::helper::radio_mark
