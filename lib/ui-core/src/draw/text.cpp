#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include "draw/mesh.hpp"

#include <cmath>
#include <limits>

namespace kelvanor::ui_core::draw {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

float hex_channel(std::string_view text, std::size_t pos) {
  return static_cast<float>(hex_digit(text[pos]) * 16 + hex_digit(text[pos + 1])) / 255.0F;
}

// Room for the quads of `text`: at most one per byte.
void reserve_quads(Mesh& mesh, std::string_view text) {
  mesh.vertices.reserve(mesh.vertices.size() + 4 * text.size());
  mesh.indices.reserve(mesh.indices.size() + 6 * text.size());
}

// Appends the glyph quads of one run and moves the pen past it. A factor of
// 1 and an infinite clip range give exactly the unscaled, unclipped quads.
void append_run(Mesh& mesh, std::string_view text, float& pen_x, float pen_y, const Color& color,
                const FontAtlas& atlas, float factor, float clip_min, float clip_max) {
  const float s = atlas.scale();
  utf8::for_each_char(text, [&](char32_t c) {
    const GlyphInfo g = atlas.glyph(c);
    if (g.size[0] > 0.0F && g.size[1] > 0.0F) {
      float gx = std::round((g.offset[0] * factor + pen_x) * s) / s;
      const float gy = std::round((g.offset[1] * factor + pen_y) * s) / s;
      const float w = g.size[0] * factor;
      const float h = g.size[1] * factor;
      if (!(clip_max <= gx || gx + w <= clip_min)) {
        const float ul = g.uv_min[0];
        const float ur = g.uv_max[0];
        float ul_cut = ul;
        float ur_cut = ur;
        float w_cut = w;
        if (gx < clip_min) {
          const float cut = clip_min - gx;
          ul_cut = ul + (cut / w) * (ur - ul);
          gx = clip_min;
          w_cut = w - cut;
        }
        if (gx + w_cut > clip_max) {
          const float over = gx + w_cut - clip_max;
          w_cut = w_cut - over;
          ur_cut = ur - (ur - ul) * (over / w);
        }
        detail::append_quad(mesh, gx, gy, gx + w_cut, gy + h, ul_cut, g.uv_min[1], ur_cut,
                            g.uv_max[1], color);
      }
    }
    pen_x = pen_x + g.advance * factor;
  });
}

// Calls `fn(run, color)` for every non-empty run of one colour, in order.
template <typename Fn>
void for_each_span(std::string_view text, const Color& default_color, Fn&& fn) {
  Color current = default_color;
  std::size_t run_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_color_code_at(text, i)) {
      ++i;
      continue;
    }
    if (i > run_start) fn(text.substr(run_start, i - run_start), current);
    current = {hex_channel(text, i + 1), hex_channel(text, i + 3), hex_channel(text, i + 5),
               default_color[3]};
    i += kColorCodeLength;
    run_start = i;
  }
  if (run_start < text.size()) fn(text.substr(run_start), current);
}

}  // namespace

Mesh text_vertices_clipped(std::string_view text, float x, float y, const Color& color,
                           const FontAtlas& atlas, float clip_min_x, float clip_max_x) {
  Mesh mesh;
  reserve_quads(mesh, text);
  append_run(mesh, text, x, y, color, atlas, 1.0F, clip_min_x, clip_max_x);
  return mesh;
}

Mesh text_vertices(std::string_view text, float x, float y, const Color& color,
                   const FontAtlas& atlas) {
  return text_vertices_clipped(text, x, y, color, atlas, -kInfinity, kInfinity);
}

void append_text(Mesh& mesh, std::string_view text, float x, float y, const Color& color,
                 const FontAtlas& atlas) {
  // No exact reserve: repeated appends grow the mesh geometrically.
  append_run(mesh, text, x, y, color, atlas, 1.0F, -kInfinity, kInfinity);
}

Mesh text_vertices_scaled(std::string_view text, float x, float y, const Color& color,
                          const FontAtlas& atlas, float factor) {
  Mesh mesh;
  reserve_quads(mesh, text);
  append_run(mesh, text, x, y, color, atlas, factor, -kInfinity, kInfinity);
  return mesh;
}

Mesh colored_text_vertices(std::string_view text, float x, float y, const Color& default_color,
                           const FontAtlas& atlas) {
  Mesh mesh;
  reserve_quads(mesh, text);
  // The runs straight from the cut, without the span list
  // `parse_color_codes` builds: this draws every frame.
  for_each_span(text, default_color, [&](std::string_view run, const Color& color) {
    append_run(mesh, run, x, y, color, atlas, 1.0F, -kInfinity, kInfinity);
  });
  return mesh;
}

void push_outlined_text(std::string_view text, float x, float y, const Color& color,
                        const TextOutline& outline, const FontAtlas& atlas,
                        std::vector<UiDrawCall>& calls) {
  const float k = outline.thickness / atlas.scale();
  if (outline.passes > 0 && !outline.offsets.empty()) {
    Mesh combined;
    for (std::uint32_t pass = 0; pass < outline.passes; ++pass) {
      for (const Vec2& offset : outline.offsets) {
        float pen_x = x + offset.x * k;
        append_run(combined, text, pen_x, y + offset.y * k, outline.color, atlas, 1.0F, -kInfinity,
                   kInfinity);
      }
    }
    push_glyphs(calls, std::move(combined));
  }
  push_glyphs(calls, text_vertices(text, x, y, color, atlas));
}

void push_glyphs(std::vector<UiDrawCall>& calls, Mesh&& glyphs) {
  if (!glyphs.vertices.empty()) {
    calls.push_back(to_draw_call(std::move(glyphs), texture_ref::FontAtlas{}));
  }
}

bool is_color_code_at(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || text[pos] != '^' || text.size() - pos < kColorCodeLength) return false;
  for (std::size_t i = 1; i < kColorCodeLength; ++i) {
    if (hex_digit(text[pos + i]) < 0) return false;
  }
  return true;
}

std::vector<ColoredSpan> parse_color_codes(std::string_view text, const Color& default_color) {
  std::vector<ColoredSpan> spans;
  for_each_span(text, default_color, [&](std::string_view run, const Color& color) {
    spans.push_back(ColoredSpan{run, color});
  });
  return spans;
}

std::string strip_color_codes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_span(text, Color{}, [&](std::string_view run, const Color&) { out.append(run); });
  return out;
}

}  // namespace kelvanor::ui_core::draw
