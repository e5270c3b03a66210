#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/theme.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::ui_core {

namespace {

// The text area is inset this far on both sides.
constexpr float kInset = 4.0F;
constexpr Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kSelection = {0.6F, 0.75F, 0.95F, 1.0F};
constexpr Color kShaded = {0.15F, 0.15F, 0.2F, 0.3F};

// How far the text is shifted left so that a caret `caret_x` into it stays
// inside a text area `area` wide.
float scroll_for(float caret_x, float area) { return std::fmax(0.0F, caret_x - area); }

// The width of the display text up to the caret.
float caret_width(const TextInput& input, std::string_view display, const FontAtlas& font) {
  return font.measure_text(
      display.substr(0, std::min(input.display_cursor_offset(), display.size())));
}

// The character index whose left edge is nearest `click_x` from the text's
// start: the first character whose middle lies past it.
std::size_t index_at(std::string_view display, float click_x, const FontAtlas& font) {
  std::size_t index = 0;
  float sum = 0.0F;
  std::size_t pos = 0;
  while (pos < display.size()) {
    const float advance = font.glyph(utf8::next_char(display, pos)).advance;
    if (advance * 0.5F + sum > click_x) break;
    sum += advance;
    ++index;
  }
  return index;
}

}  // namespace

WidgetResponse UiFrame::text_input(WidgetId id, const Rect& rect, TextInput& input,
                                   const TextFieldStyle& style) {
  const float x = rect.x;
  const float y = rect.y;
  const float w = rect.width;
  const float h = rect.height;
  const float area = w - 2 * kInset;

  // Input: a click takes the focus, applies the frame's keys, then places
  // the caret, so a key typed in the frame of the click comes first.
  const WidgetResponse r = respond(id, rect, true);
  if (r.clicked) {
    input.process_keys(ctx);
    const std::string display = input.display_text();
    const float scroll = scroll_for(caret_width(input, display, font), area);
    input.cursor = index_at(display, ctx.pointer.x - (x + kInset) + scroll, font);
    input.selection_anchor.reset();
  } else if (focus == id) {
    input.process_keys(ctx);
  }

  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, text_field_style::Themed>) {
          theme::fallback_text_input(*this, rect, r.focused);
        } else if constexpr (std::is_same_v<S, text_field_style::Image>) {
          draw::push_image_quad(draw_calls, x, y, w, h, s.path);
        } else if constexpr (std::is_same_v<S, text_field_style::Shaded>) {
          draw::push_flat_quad(draw_calls, x, y, w, h, kShaded);
        }
      },
      style);

  // A field too narrow for a text area shows its background alone.
  if (!(area >= 0.0F)) return r;

  const std::string display = input.display_text();
  const float cw = caret_width(input, display, font);
  const float tx = x + kInset - scroll_for(cw, area);
  const float clip_min = x + kInset;
  const float clip_max = x + w - kInset;
  const float line = font.line_height();
  const float box_h = font.text_height();
  const float pen_y = y - 2 + line;
  const float box_top = 2 * line < h ? pen_y - box_h : y + (h - box_h) * 0.5F;

  if (const auto range = input.selection_range()) {
    const auto edge = [&](std::size_t chars) {
      const float width =
          font.measure_text(std::string_view(display).substr(0, utf8::byte_offset(display, chars)));
      return std::clamp(tx + width, clip_min, clip_max);
    };
    const float sx = edge(range->first);
    const float ex = edge(range->second);
    if (ex > sx) draw::push_flat_quad(draw_calls, sx, box_top, ex - sx, box_h, kSelection);
  }
  if (!display.empty()) {
    draw::push_glyphs(draw_calls, draw::text_vertices_clipped(display, tx, pen_y, kBlack, font,
                                                              clip_min, clip_max));
  }
  if (r.focused && std::fmod(time, 1.0F) < 0.5F) {
    draw::push_flat_quad(draw_calls, std::clamp(tx + cw, clip_min, clip_max), box_top, 1, box_h,
                         kBlack);
  }
  return r;
}

}  // namespace kelvanor::ui_core
