#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace kelvanor::ui_component::helper::fallback {

namespace {

namespace draw = ui_core::draw;

constexpr Color kGaugeRedTop = {0.82F, 0.44F, 0.55F, 1.0F};
constexpr Color kGaugeRedBottom = {0.90F, 0.58F, 0.69F, 1.0F};
constexpr Color kGaugeBlueTop = {0.44F, 0.55F, 0.82F, 1.0F};
constexpr Color kGaugeBlueBottom = {0.61F, 0.71F, 0.92F, 1.0F};
constexpr float kTitleIconInsetX = 4.0F;
constexpr float kTitleIconInsetY = 3.0F;
constexpr float kTitleIconSide = 11.0F;

void push_shape(ui_core::UiFrame& frame, draw::Mesh&& mesh) {
  frame.draw_calls.push_back(draw::to_draw_call(std::move(mesh), ui_core::texture_ref::White{}));
}

// A flat quad added to a shape's mesh, unless width or height is not
// positive (the rule of a flat quad drawn alone).
void add_flat(draw::Mesh& mesh, float x, float y, float w, float h, const Color& color) {
  if (w > 0.0F && h > 0.0F) draw::append_quad(mesh, x, y, w, h, color);
}

// A cell's shape with four grey one-pixel lines over it (top, bottom,
// left, right), as one draw call: grids draw cells by the dozen, and every
// part samples the white texture, so one call draws the same picture.
void framed_cell(ui_core::UiFrame& frame, draw::Mesh&& shape, float x, float y, float w, float h) {
  constexpr std::size_t kLines = 4;
  shape.vertices.reserve(shape.vertices.size() + 4 * kLines);
  shape.indices.reserve(shape.indices.size() + 6 * kLines);
  add_flat(shape, x, y, w, 1, palette::kFrameGrey);
  add_flat(shape, x, y + h - 1, w, 1, palette::kFrameGrey);
  add_flat(shape, x, y, 1, h, palette::kFrameGrey);
  add_flat(shape, x + w - 1, y, 1, h, palette::kFrameGrey);
  push_shape(frame, std::move(shape));
}

}  // namespace

void fill(ui_core::UiFrame& frame, float x, float y, float width, float height,
          const Color& color) {
  draw::push_flat_quad(frame.draw_calls, x, y, width, height, color);
}

void sys_button(ui_core::UiFrame& frame, float x, float y, float size, bool hovered,
                std::optional<char32_t> glyph) {
  push_shape(frame, draw::rounded_rect(x, y, size, size, 2.0F,
                                       hovered ? palette::kSysButtonHovered : palette::kSysButton));
  if (!glyph) return;
  std::string text;
  ui_core::utf8::append(text, *glyph);
  const float pen_x = x + (size - frame.font.measure_text(text)) * 0.5F;
  const float pen_y = (y + size) - frame.font.line_height() * 0.5F + 1.0F;
  draw::push_glyphs(frame.draw_calls,
                    draw::text_vertices(text, pen_x, pen_y, palette::kSysButtonGlyph, frame.font));
}

void window_body(ui_core::UiFrame& frame, float x, float y, float width, float height) {
  push_shape(frame, draw::rounded_rect_corners_vgrad(x, y, width, height, {0, 0, 3, 3},
                                                     palette::kBody, palette::kBody));
  fill(frame, x, y, 1, height, palette::kFrameGrey);
  fill(frame, x + width - 1, y, 1, height, palette::kFrameGrey);
  fill(frame, x + 3, y + height - 1, width - 6, 1, palette::kFrameGrey);
}

void container(ui_core::UiFrame& frame, float x, float y, float width, float height) {
  fill(frame, x, y, width, height, palette::kBody);
  fill(frame, x, y, 1, height, palette::kFrameGrey);
  fill(frame, x + width - 1, y, 1, height, palette::kFrameGrey);
}

void panel(ui_core::UiFrame& frame, float x, float y, float width, float height) {
  push_shape(frame, draw::rounded_rect(x, y, width, height, 3.0F, palette::kFrameGrey));
  push_shape(frame, draw::rounded_rect(x + 1, y + 1, width - 2, height - 2, 2.0F, palette::kBody));
}

void cell(ui_core::UiFrame& frame, float x, float y, float width, float height, bool active) {
  framed_cell(frame,
              draw::rounded_rect(x, y, width, height, 2.0F,
                                 active ? palette::kBody : palette::kInactiveCell),
              x, y, width, height);
}

void slot_cell(ui_core::UiFrame& frame, float x, float y, float width, float height) {
  framed_cell(
      frame,
      draw::rounded_rect_vgrad(x, y, width, height, 2.0F, palette::kSlotTop, palette::kSlotBottom),
      x, y, width, height);
}

void gauge(ui_core::UiFrame& frame, float x, float y, float width, float height, float fraction,
           bool red) {
  fill(frame, x, y, width, height, palette::kInactiveCell);
  // fmax and fmin turn a fraction that is not a number into 0.
  const float f = std::fmin(std::fmax(fraction, 0.0F), 1.0F);
  if (f <= 0.0F) return;
  push_shape(frame, draw::rounded_rect_vgrad(x, y, width * f, height, 2.0F,
                                             red ? kGaugeRedTop : kGaugeBlueTop,
                                             red ? kGaugeRedBottom : kGaugeBlueBottom));
}

void titlebar(ui_core::UiFrame& frame, float x, float y, float width, float height) {
  push_shape(frame, draw::rounded_rect_corners_vgrad(x, y, width, height, {3, 3, 0, 0},
                                                     palette::kTitleTop, palette::kTitleBottom));
  draw::push_flat_quad(frame.draw_calls, x, y + height - 1, width, 1, palette::kTitleLine);
  const ui_core::Rect icon{x + kTitleIconInsetX, y + kTitleIconInsetY, kTitleIconSide,
                           kTitleIconSide};
  // The raw pointer: a window covering the title bar does not matter here.
  const bool hovered = icon.contains(frame.ctx.pointer);
  push_shape(frame, draw::rounded_rect(icon.x, icon.y, icon.width, icon.height, 2.0F,
                                       hovered ? palette::kSysButtonHovered : palette::kSysButton));
}

}  // namespace kelvanor::ui_component::helper::fallback
