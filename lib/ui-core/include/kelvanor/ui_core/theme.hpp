// The toolkit's texture-less look: bordered gradient panels, the button face
// in its three states with a centred caption, the text field, a glossy panel
// and a bevel. Each appends its draw calls to the frame's main list, shapes
// with the white texture and captions with the font atlas, later pieces
// covering earlier ones.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; degenerate rectangles give degenerate shapes, a
// caption wider than its button overhangs it unclipped.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <string_view>

namespace kelvanor::ui_core::theme {

// A border of the given radius around a fill one pixel in, with a vertical
// gradient from `fill_top` to `fill_bottom`.
void fallback_panel(UiFrame& frame, const Rect& rect, float radius, const Color& fill_top,
                    const Color& fill_bottom, const Color& border);

// A button face in its normal, hovered or pressed colours (pressed wins
// over hovered), with the caption centred when it is not empty.
void fallback_button(UiFrame& frame, const Rect& rect, bool hovered, bool pressed,
                     std::string_view caption);

// A white text field whose border shows the focus.
void fallback_text_input(UiFrame& frame, const Rect& rect, bool focused);

// A bordered panel filled by two gradients meeting halfway down.
void fallback_glossy_panel(UiFrame& frame, const Rect& rect, float radius, const Color& top,
                           const Color& middle, const Color& bottom, const Color& border);

// Four one-pixel edges, light top and left, dark bottom and right, the top
// and bottom cut `inset` from both ends, the sides `inset` from top and
// bottom; an edge without positive length is skipped.
void bevel(UiFrame& frame, const Rect& rect, float inset, const Color& light, const Color& dark);

}  // namespace kelvanor::ui_core::theme
