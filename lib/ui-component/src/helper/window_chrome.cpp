#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <array>
#include <cmath>

namespace kelvanor::ui_component::helper::window_chrome {

namespace {

namespace draw = ui_core::draw;

#define KELVANOR_BASIC_INTERFACE "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kTitlebar = KELVANOR_BASIC_INTERFACE "titlebar_mid.bmp";
constexpr std::string_view kSysIconOn = KELVANOR_BASIC_INTERFACE "sys_base_on.bmp";
constexpr std::string_view kSysIconOff = KELVANOR_BASIC_INTERFACE "sys_base_off.bmp";
constexpr std::string_view kFooter = KELVANOR_BASIC_INTERFACE "btnbar_mid2.bmp";
constexpr std::string_view kMiniOn = KELVANOR_BASIC_INTERFACE "sys_mini_on.bmp";
constexpr std::string_view kMiniOff = KELVANOR_BASIC_INTERFACE "sys_mini_off.bmp";
constexpr std::string_view kCloseOn = KELVANOR_BASIC_INTERFACE "sys_close_on.bmp";
constexpr std::string_view kCloseOff = KELVANOR_BASIC_INTERFACE "sys_close_off.bmp";
#undef KELVANOR_BASIC_INTERFACE

constexpr Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kContainerEdge = {0.8F, 0.8F, 0.8F, 1.0F};
constexpr Color kValueBarBorder = {0.69F, 0.69F, 0.69F, 1.0F};
constexpr Color kValueBarDark = {0.3F, 0.3F, 0.35F, 0.9F};
constexpr Color kExpBar = {0.26F, 0.38F, 0.65F, 1.0F};
constexpr Color kRule = {0.7F, 0.7F, 0.72F, 1.0F};

}  // namespace

void draw_titlebar(ui_core::UiFrame& frame, float x, float y, float w, float h, bool textured) {
  if (!textured) {
    fallback::titlebar(frame, x, y, w, h);
    return;
  }
  draw_textured_quad(frame, x, y, w, h, kTitlebar);
  // The raw pointer, all four edges inclusive.
  const ui_core::Rect icon{x + 4, y + 3, 11, 11};
  draw_textured_quad(frame, icon.x, icon.y, icon.width, icon.height,
                     icon.contains(frame.ctx.pointer) ? kSysIconOn : kSysIconOff);
}

void draw_container(ui_core::UiFrame& frame, float x, float y, float w, float h, bool textured) {
  if (textured) {
    push_quad(frame, x, y, w, h, kWhite);
    push_quad(frame, x + w - 1, y, 1, h, kContainerEdge);
    return;
  }
  fallback::fill(frame, x, y, w, h, fallback::palette::kBody);
  fallback::fill(frame, x, y, 1, h, fallback::palette::kFrameGrey);
  fallback::fill(frame, x + w - 1, y, 1, h, fallback::palette::kFrameGrey);
}

void draw_footer(ui_core::UiFrame& frame, float x, float y, float w, float h, bool textured) {
  if (textured) {
    draw_textured_quad(frame, x, y, w, h, kFooter);
  } else {
    fallback::window_body(frame, x, y, w, h);
  }
}

void draw_gauge(ui_core::UiFrame& frame, float x, float y, float w, float h, float cap_width,
                float fraction, bool red, bool textured) {
  const float f = std::fmin(std::fmax(fraction, 0.0F), 1.0F);
  if (!textured) {
    fallback::gauge(frame, x, y, w, h, f, red);
    return;
  }
  if (f <= 0.0F) return;
  constexpr auto kGauge = gauge_texture_paths();
  const std::size_t set = gauge_set(red);
  const float c = cap_width;
  // The middle never exceeds the room between the two caps at full width.
  const float middle =
      std::fmin(std::fmax(w - 2 * c, 0.0F), std::fmax(std::fmax(f * w, 0.0F) - 2 * c, 0.0F));
  draw_textured_quad(frame, x, y, c, h, kGauge[set]);
  if (middle > 0.0F) draw_textured_quad(frame, x + c, y, middle, h, kGauge[set + 1]);
  draw_textured_quad(frame, x + c + middle, y, c, h, kGauge[set + 2]);
}

void draw_value_bar(ui_core::UiFrame& frame, float x, float y, float w, float h, float fraction,
                    const Color& fill, bool textured) {
  if (textured) {
    push_quad(frame, x, y, w + 2, h + 2, kValueBarBorder);
    push_quad(frame, x + 1, y + 1, w, h, kWhite);
  } else {
    push_quad(frame, x, y, w + 2, h + 2, kValueBarDark);
  }
  // Not a number is no fill either.
  if (fraction > 0.0F)
    push_quad(frame, x + 1, y + 1, std::floor(w * std::fmin(fraction, 1.0F)), h, fill);
}

void draw_exp_bar(ui_core::UiFrame& frame, float x, float y, float w, float h, float fraction,
                  bool textured) {
  draw_value_bar(frame, x, y, w, h, fraction, kExpBar, textured);
}

void draw_hline(ui_core::UiFrame& frame, float x, float y, float w) {
  push_quad(frame, x, y, w, 1, kRule);
}

void draw_sys_button(ui_core::UiFrame& frame, float x, float y, float w, float h, bool hovered,
                     bool textured, std::string_view hovered_path, std::string_view normal_path,
                     char32_t glyph) {
  if (textured) {
    draw_textured_quad(frame, x, y, w, h, hovered ? hovered_path : normal_path);
  } else {
    fallback::sys_button(frame, x, y, w, hovered, glyph);
  }
}

bool title_box(ui_core::UiFrame& frame, ui_core::WidgetId id, const ui_core::Rect& rect,
               bool textured, std::string_view hovered_path, std::string_view normal_path,
               std::optional<char32_t> glyph) {
  const auto hit = frame.interact(id, rect);
  if (hit.hovered) frame.pointer_on_control = true;
  if (textured) {
    draw_textured_quad(frame, rect.x, rect.y, rect.width, rect.height,
                       hit.hovered ? hovered_path : normal_path);
  } else {
    fallback::sys_button(frame, rect.x, rect.y, rect.width, hit.hovered, glyph);
  }
  return hit.clicked;
}

TitleBoxes draw_collapsible_titlebar(ui_core::UiFrame& frame, float x, float y, float w,
                                     std::string_view title, bool textured,
                                     ui_core::WidgetId collapse_id, ui_core::WidgetId close_id) {
  constexpr float kBox = 11.0F;
  draw_titlebar(frame, x, y, w, 17.0F, textured);
  frame.text(x + 17, y + 14, title, {0.0F, 0.0F, 0.0F, 1.0F});
  const bool collapse = title_box(frame, collapse_id, {x + w - 28, y + 3, kBox, kBox}, textured,
                                  kMiniOn, kMiniOff, U'_');
  const bool close = title_box(frame, close_id, {x + w - 14, y + 3, kBox, kBox}, textured, kCloseOn,
                               kCloseOff, U'x');
  return {collapse, close};
}

void draw_textured_quad(ui_core::UiFrame& frame, float x, float y, float w, float h,
                        std::string_view path) {
  draw::push_image_quad(frame.draw_calls, x, y, w, h, std::string(path));
}

void push_quad(ui_core::UiFrame& frame, float x, float y, float w, float h, const Color& color) {
  frame.draw_calls.push_back(
      draw::to_draw_call(draw::quad(x, y, w, h, color), ui_core::texture_ref::White{}));
}

void tab_label(ui_core::UiFrame& frame, const ui_core::Rect& tab, float baseline,
               std::string_view label, const Color& color) {
  const float left = tab.x + std::fmax((tab.width - frame.font.measure_text(label)) / 2.0F, 0.0F);
  draw::push_glyphs(frame.draw_calls,
                    draw::text_vertices_clipped(label, left, baseline, color, frame.font, tab.x,
                                                tab.x + tab.width));
}

}  // namespace kelvanor::ui_component::helper::window_chrome
