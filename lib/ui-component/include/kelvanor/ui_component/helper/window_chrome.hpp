// The standard pieces of an in-game window: title bar with its system icon,
// inner container, bottom button bar, the three-piece gauge, the bordered
// value bar, a rule line, a system button, and two quad helpers. Each has a
// skinned look of archive textures ("data/texture/유저인터페이스/
// basic_interface/") and the texture-less look of the fallback parts,
// chosen by the textured flag of the calling window. Quads stretch their
// texture over the rectangle.
//
// Threads: main thread only, while the frame is built; keeps no state.
// Failure: nothing fails; paths are not checked (a texture that is not
// loaded is drawn white by the renderer).
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::ui_component::helper::window_chrome {

using ui_core::Color;

// The title bar (the title text is the window's); the system icon lights up
// while the raw pointer is on it.
void draw_titlebar(ui_core::UiFrame& frame, float x, float y, float w, float h, bool textured);
// The inner panel of a window.
void draw_container(ui_core::UiFrame& frame, float x, float y, float w, float h, bool textured);
// The bottom button bar.
void draw_footer(ui_core::UiFrame& frame, float x, float y, float w, float h, bool textured);
// A gauge over `fraction` (clamped to 0..1) of the width: left cap, middle
// and a right cap that follows the filled end; textured, an empty gauge
// draws nothing.
void draw_gauge(ui_core::UiFrame& frame, float x, float y, float w, float h, float cap_width,
                float fraction, bool red, bool textured);
// A bar over the inner area (x, y, w, h), two pixels larger with its
// border, filled over whole pixels of `fraction` of w.
void draw_value_bar(ui_core::UiFrame& frame, float x, float y, float w, float h, float fraction,
                    const Color& fill, bool textured);
// `draw_value_bar` in the experience bar's blue.
void draw_exp_bar(ui_core::UiFrame& frame, float x, float y, float w, float h, float fraction,
                  bool textured);
// A grey one-pixel rule.
void draw_hline(ui_core::UiFrame& frame, float x, float y, float w);
// A small button: the hovered or normal image, or the drawn system button
// `w` square with the glyph.
void draw_sys_button(ui_core::UiFrame& frame, float x, float y, float w, float h, bool hovered,
                     bool textured, std::string_view hovered_path, std::string_view normal_path,
                     char32_t glyph);
// A small box of a title band hit-tested under `id`: the hovered or normal
// image, or the drawn system button `rect.width` square with the glyph (or
// plain); a hovered box sets the frame's control-hover flag. Whether it was
// clicked this frame.
bool title_box(ui_core::UiFrame& frame, ui_core::WidgetId id, const ui_core::Rect& rect,
               bool textured, std::string_view hovered_path, std::string_view normal_path,
               std::optional<char32_t> glyph);
// What the boxes of a collapsible window's title bar saw this frame.
struct TitleBoxes {
  bool collapse_clicked = false;
  bool close_clicked = false;
};
// The title bar of a collapsible window, `w` wide and 17 high: the bar, the
// title in black at (x + 17, y + 14), then the collapse box ("_") at
// (x + w - 28, y + 3) and the close box ("x") at (x + w - 14, y + 3), 11
// square, hit-tested under their ids; a hovered box sets the frame's
// control-hover flag.
TitleBoxes draw_collapsible_titlebar(ui_core::UiFrame& frame, float x, float y, float w,
                                     std::string_view title, bool textured,
                                     ui_core::WidgetId collapse_id, ui_core::WidgetId close_id);
// One textured quad of the archive image.
void draw_textured_quad(ui_core::UiFrame& frame, float x, float y, float w, float h,
                        std::string_view path);
// One flat quad, appended whatever its size.
void push_quad(ui_core::UiFrame& frame, float x, float y, float w, float h, const Color& color);
// The gauge's pictures, the one list of them: the red set's left cap,
// middle and right cap, then the blue set's. Constant, so that the windows
// that draw a gauge build their texture lists from it.
constexpr std::array<std::string_view, 6> gauge_texture_paths() {
  return {
      "data/texture/유저인터페이스/basic_interface/gzered_left.bmp",
      "data/texture/유저인터페이스/basic_interface/gzered_mid.bmp",
      "data/texture/유저인터페이스/basic_interface/gzered_right.bmp",
      "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp",
      "data/texture/유저인터페이스/basic_interface/gzeblue_mid.bmp",
      "data/texture/유저인터페이스/basic_interface/gzeblue_right.bmp",
  };
}
// Where a set starts in `gauge_texture_paths`: its left cap, then its
// middle and its right cap.
constexpr std::size_t gauge_set(bool red) { return red ? 0 : 3; }
// A tab's label with its pen at `baseline`: centred on the tab, or, when
// wider than the tab, from the tab's left edge and cut at its right one, so
// that it never reaches past its tab.
void tab_label(ui_core::UiFrame& frame, const ui_core::Rect& tab, float baseline,
               std::string_view label, const Color& color);

// For the time of a window's build, the frame's textures flag is the
// window's own (whether its archive textures loaded), so the toolkit's
// widgets pick the same look as the window; the old flag comes back when
// the scope ends, whichever way the build returns.
class TexturesFlagScope {
 public:
  TexturesFlagScope(ui_core::UiFrame& frame, bool textured)
      : frame_(frame), saved_(std::exchange(frame.textures_loaded, textured)) {}
  TexturesFlagScope(const TexturesFlagScope&) = delete;
  TexturesFlagScope& operator=(const TexturesFlagScope&) = delete;
  ~TexturesFlagScope() { frame_.textures_loaded = saved_; }

 private:
  ui_core::UiFrame& frame_;
  bool saved_;
};

}  // namespace kelvanor::ui_component::helper::window_chrome
