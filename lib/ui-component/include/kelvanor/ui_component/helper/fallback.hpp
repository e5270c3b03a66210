// The texture-less look of the parts windows are made of: title bar, body,
// container, panels, cells, item slots, gauges and the small system buttons. A window draws them
// when its archive textures are missing. Shapes go to the frame's main list with the white texture,
// the system button's glyph with the font atlas, in the order each part documents.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; pieces without positive width or height are
// skipped where a part says so, degenerate otherwise.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <optional>

namespace kelvanor::ui_component::helper::fallback {

using ui_core::Color;
using ui_core::rgb_bytes;

// The palette the parts share.
namespace palette {
inline constexpr Color kBody = rgb_bytes(250, 251, 255);
inline constexpr Color kFrameGrey = rgb_bytes(194, 194, 194);
inline constexpr Color kInactiveCell = rgb_bytes(242, 242, 242);  // also the gauge track
inline constexpr Color kSysButton = rgb_bytes(62, 107, 199);      // also the title icon
inline constexpr Color kSysButtonHovered = rgb_bytes(87, 150, 254);
inline constexpr Color kSysButtonGlyph = rgb_bytes(9, 35, 90);
inline constexpr Color kTitleTop = rgb_bytes(130, 148, 200);
inline constexpr Color kTitleBottom = rgb_bytes(210, 234, 252);
inline constexpr Color kTitleLine = rgb_bytes(0, 0, 0);
inline constexpr Color kSlotTop = rgb_bytes(255, 255, 255);
inline constexpr Color kSlotBottom = rgb_bytes(207, 214, 229);
}  // namespace palette

// One flat quad of the colour, only when width and height are positive.
void fill(ui_core::UiFrame& frame, float x, float y, float width, float height, const Color& color);
// A square button `size` wide with an optional glyph ("x", "_", "+") centred.
void sys_button(ui_core::UiFrame& frame, float x, float y, float size, bool hovered,
                std::optional<char32_t> glyph);
// Square top, rounded bottom, grey sides and bottom line; no top line (the
// title bar above supplies it).
void window_body(ui_core::UiFrame& frame, float x, float y, float width, float height);
// A body-coloured fill with grey sides.
void container(ui_core::UiFrame& frame, float x, float y, float width, float height);
// A grey-bordered body-coloured panel.
void panel(ui_core::UiFrame& frame, float x, float y, float width, float height);
// A framed cell, body-coloured when active (merging with the body), grey
// otherwise. A cell, and a slot below, is one draw call: its shape, then
// its four lines (top, bottom, left, right; one without positive width or
// height is skipped).
void cell(ui_core::UiFrame& frame, float x, float y, float width, float height, bool active);
// A framed item slot with a white-to-blue gradient.
void slot_cell(ui_core::UiFrame& frame, float x, float y, float width, float height);
// A grey track with a bar over `fraction` (clamped to 0..1) of its width,
// red or blue.
void gauge(ui_core::UiFrame& frame, float x, float y, float width, float height, float fraction,
           bool red);
// A blue gradient bar with a black bottom line and the title icon, which
// lights up under the raw pointer.
void titlebar(ui_core::UiFrame& frame, float x, float y, float width, float height);

}  // namespace kelvanor::ui_component::helper::fallback
