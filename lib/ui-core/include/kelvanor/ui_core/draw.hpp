// The geometry and text builders of the toolkit: rounded and gradient
// rectangles, the square clock-wipe wedge, flat quads, glyph quads of UTF-8
// text (clipped, scaled, coloured by in-line colour codes, outlined), the
// colour-code parser, and word wrap. Each builder returns a vertex list and
// an index list that the caller wraps into a `UiDrawCall`; a quad is four
// vertices (top-left, top-right, bottom-left, bottom-right) with the indices
// 0, 1, 2, 2, 1, 3. A text's pen position is its left end on the baseline.
//
// Threads: pure functions over their arguments; called on the main thread
// while a frame is built, but safe on any thread.
// Failure: nothing fails; degenerate input gives degenerate or no geometry,
// malformed colour codes stay visible as text, invalid UTF-8 draws as U+FFFD
// (which the atlas draws as "?" when it lacks that glyph).
#pragma once

#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_core {

// RGBA, each 0..1.
using Color = std::array<float, 4>;

// An opaque colour given as bytes, each divided by 255.
[[nodiscard]] constexpr Color rgb_bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F,
          static_cast<float>(b) / 255.0F, 1.0F};
}

namespace draw {

// A vertex list and its index list (three per triangle, counted from the
// first vertex of this list).
struct Mesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Wraps a mesh into a draw call sampling `texture`.
[[nodiscard]] UiDrawCall to_draw_call(Mesh&& mesh, UiTextureRef texture);

// ---- shapes

// A rectangle with four corner radii (top-left, top-right, bottom-right,
// bottom-left), each clamped to 0..half the shorter side, as a triangle fan
// around the centre; the colour runs from `top` at y to `bottom` at
// y + height. At most 17 vertices.
[[nodiscard]] Mesh rounded_rect_corners_vgrad(float x, float y, float width, float height,
                                              const std::array<float, 4>& radii, const Color& top,
                                              const Color& bottom);
[[nodiscard]] Mesh rounded_rect(float x, float y, float width, float height, float radius,
                                const Color& color);
[[nodiscard]] Mesh rounded_rect_vgrad(float x, float y, float width, float height, float radius,
                                      const Color& top, const Color& bottom);

// The part of the square of centre (cx, cy) and half side `half` swept
// clockwise on screen from `start` through `sweep` radians (0 points right),
// as an open fan. Empty when an angle is NaN.
[[nodiscard]] Mesh square_wedge_vertices(float cx, float cy, float half, float start, float sweep,
                                         const Color& color);

// An axis-aligned quad with texture coordinates (0, 0) to (1, 1), whatever
// its size (an empty rectangle gives degenerate triangles).
[[nodiscard]] Mesh quad(float x, float y, float width, float height, const Color& color);
// Appends the same quad to a mesh, so that many quads of one texture make
// a single draw call.
void append_quad(Mesh& mesh, float x, float y, float width, float height, const Color& color);
// A flat axis-aligned quad; empty unless width and height are positive.
[[nodiscard]] Mesh flat_quad(float x, float y, float width, float height, const Color& color);

// Appends a flat quad as a white-texture draw call of its own, unless width
// or height is not positive.
void push_flat_quad(std::vector<UiDrawCall>& calls, float x, float y, float width, float height,
                    const Color& color);
// Appends an archive image stretched over the rectangle as a draw call of
// its own, whatever the rectangle's size.
void push_image_quad(std::vector<UiDrawCall>& calls, float x, float y, float width, float height,
                     std::string path, const Color& color = {1.0F, 1.0F, 1.0F, 1.0F});

// ---- text

// Glyph quads of `text` with its pen at (x, y), snapped to the atlas's
// physical pixel grid, cut to the horizontal range [clip_min_x, clip_max_x].
[[nodiscard]] Mesh text_vertices_clipped(std::string_view text, float x, float y,
                                         const Color& color, const FontAtlas& atlas,
                                         float clip_min_x, float clip_max_x);
[[nodiscard]] Mesh text_vertices(std::string_view text, float x, float y, const Color& color,
                                 const FontAtlas& atlas);
// Appends the glyph quads of `text_vertices` to a mesh, so that many short
// texts of one colour make a single draw call.
void append_text(Mesh& mesh, std::string_view text, float x, float y, const Color& color,
                 const FontAtlas& atlas);
// Glyph quads with every glyph size, offset and advance times `factor`.
[[nodiscard]] Mesh text_vertices_scaled(std::string_view text, float x, float y, const Color& color,
                                        const FontAtlas& atlas, float factor);
// Glyph quads of a text carrying colour codes, each run in its colour.
[[nodiscard]] Mesh colored_text_vertices(std::string_view text, float x, float y,
                                         const Color& default_color, const FontAtlas& atlas);

// Appends glyph quads as one font-atlas draw call, when there is any.
void push_glyphs(std::vector<UiDrawCall>& calls, Mesh&& glyphs);

struct TextOutline {
  std::vector<Vec2> offsets;  // drawn in this order on every pass
  Color color = {0.0F, 0.0F, 0.0F, 1.0F};
  std::uint32_t passes = 1;
  float thickness = 1.0F;  // physical pixels per offset unit
};

// Appends the outline copies of the text as one font-atlas draw call (when
// there is any glyph), then the text itself as a second one.
void push_outlined_text(std::string_view text, float x, float y, const Color& color,
                        const TextOutline& outline, const FontAtlas& atlas,
                        std::vector<UiDrawCall>& calls);

// ---- colour codes: "^" followed by six ASCII hexadecimal digits (RRGGBB)
// sets the colour of the text after it, keeping the default alpha.

struct ColoredSpan {
  std::string_view text;  // a view into the parsed text
  Color color;
};

// The text without its codes, cut into runs of one colour; empty runs make
// no span.
[[nodiscard]] std::vector<ColoredSpan> parse_color_codes(std::string_view text,
                                                         const Color& default_color);
[[nodiscard]] std::string strip_color_codes(std::string_view text);
// Whether a colour code begins at byte `pos` of `text`.
[[nodiscard]] bool is_color_code_at(std::string_view text, std::size_t pos);
inline constexpr std::size_t kColorCodeLength = 7;

// ---- word wrap

using MeasureFn = std::function<float(std::string_view)>;

// Cuts the text into lines at most `max_width` wide as `measure` gives them:
// at every "\n", then between words (break_anywhere false; a word wider than
// the limit stays whole) or between characters (true). Never empty.
[[nodiscard]] std::vector<std::string> word_wrap(std::string_view text, float max_width,
                                                 const MeasureFn& measure, bool break_anywhere);
// As `word_wrap` with codes taking no width, each line after the first
// starting with the colour code in force where the line before it ended.
[[nodiscard]] std::vector<std::string> colored_word_wrap(std::string_view text, float max_width,
                                                         const MeasureFn& measure,
                                                         bool break_anywhere);

}  // namespace draw
}  // namespace kelvanor::ui_core
