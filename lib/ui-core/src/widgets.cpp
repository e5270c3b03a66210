#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/theme.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kelvanor::ui_core {

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7F;
constexpr Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};

// The captions the window code passes in English and what the player sees.
struct Caption {
  std::string_view english;  // first letter upper case
  std::string_view shown;
};
constexpr std::array<Caption, 14> kCaptions = {{
    {"Yes", "Sim"},
    {"No", "Nao"},
    {"Buy", "Compra"},
    {"Use", "Usar"},
    {"Next", "Prox."},
    {"Sell", "Venda"},
    {"Make", "Criar"},
    {"Save", "Salvar"},
    {"Close", "Fechar"},
    {"Trade", "Troca"},
    {"Reset", "Zerar"},
    {"Cancel", "Voltar"},
    {"Confirm", "Conf."},
    {"Previous", "Ant."},
}};

// A whole-text match of a table caption, its first letter in either case.
std::string_view translate_caption(std::string_view caption) {
  for (const auto& entry : kCaptions) {
    if (caption.size() != entry.english.size() || caption.substr(1) != entry.english.substr(1)) {
      continue;
    }
    const char first = entry.english[0];
    if (caption[0] == first || caption[0] == first - 'A' + 'a') return entry.shown;
  }
  return caption;
}

void push_image(std::vector<UiDrawCall>& calls, const Rect& r, std::string_view path) {
  draw::push_image_quad(calls, r.x, r.y, r.width, r.height, std::string(path));
}

}  // namespace

// ---- text runs

void UiFrame::text(float x, float y, std::string_view text, const Color& color) {
  draw::push_glyphs(draw_calls, draw::text_vertices(text, x, y, color, font));
}

void UiFrame::text_bold(float x, float y, std::string_view text, const Color& color) {
  std::string bold;
  bold.reserve(text.size() * 3);
  utf8::for_each_char(text, [&](char32_t c) { utf8::append(bold, font_atlas::bold_char(c)); });
  this->text(x, y, bold, color);
}

void UiFrame::text_centered(float x, float y, float width, std::string_view text,
                            const Color& color) {
  this->text(x + (width - font.measure_text(text)) * 0.5F, y, text, color);
}

void UiFrame::text_right(float right, float y, std::string_view text, const Color& color) {
  this->text(right - font.measure_text(text), y, text, color);
}

void UiFrame::text_with_shadow(float x, float y, std::string_view text, const Color& color,
                               const std::optional<Color>& shadow) {
  if (shadow) this->text(x + 1, y, text, *shadow);
  this->text(x, y, text, color);
}

void UiFrame::text_with_outline(float x, float y, std::string_view text, const Color& color,
                                const draw::TextOutline& outline) {
  draw::push_outlined_text(text, x, y, color, outline, font, draw_calls);
}

void UiFrame::colored_text(float x, float y, std::string_view text, const Color& color) {
  draw::push_glyphs(draw_calls, draw::colored_text_vertices(text, x, y, color, font));
}

// ---- clickable widgets

bool UiFrame::claim_pointer(const Rect& rect) {
  pointer_rects_.push_back(rect);
  return rect.contains(ctx.pointer);
}

WidgetResponse UiFrame::respond(WidgetId id, const Rect& rect, bool control) {
  WidgetResponse r;
  // The pointer is over the interface even where this widget may not take
  // it (a modal prompt elsewhere, a window above): its press never reaches
  // the world under the window.
  const bool inside = claim_pointer(rect);
  r.hovered = inside && pointer_available();
  if (r.hovered) {
    if (control) pointer_on_control = true;
    r.clicked = ctx.left_pressed;
    r.double_clicked = ctx.double_clicked;
    r.right_clicked = ctx.right_pressed;
    if (r.clicked) set_focus(id);
  }
  r.focused = focus == id;
  return r;
}

WidgetResponse UiFrame::interact(WidgetId id, const Rect& rect) { return respond(id, rect, false); }

WidgetResponse UiFrame::button(WidgetId id, const Rect& rect, std::string_view normal_image,
                               std::string_view hovered_image, std::string_view pressed_image,
                               std::string_view caption) {
  const WidgetResponse r = respond(id, rect, true);
  const bool pressed = r.hovered && (r.clicked || ctx.left_down);
  if (!caption.empty() || !textures_loaded) {
    theme::fallback_button(*this, rect, r.hovered, pressed, translate_caption(caption));
  } else {
    push_image(draw_calls, rect,
               pressed     ? pressed_image
               : r.hovered ? hovered_image
                           : normal_image);
  }
  return r;
}

WidgetResponse UiFrame::text_button(WidgetId id, const Rect& rect, std::string_view caption) {
  const WidgetResponse r = respond(id, rect, true);
  theme::fallback_button(*this, rect, r.hovered, r.hovered && (r.clicked || ctx.left_down),
                         caption);
  return r;
}

WidgetResponse UiFrame::checkbox(WidgetId id, const Rect& rect, bool& checked,
                                 std::string_view unchecked_image, std::string_view checked_image) {
  const WidgetResponse r = respond(id, rect, true);
  if (r.clicked) checked = !checked;
  draw_checkbox(rect, checked, unchecked_image, checked_image);
  return r;
}

void UiFrame::draw_checkbox(const Rect& r, bool checked, std::string_view unchecked_image,
                            std::string_view checked_image) {
  if (textures_loaded) {
    push_image(draw_calls, r, checked ? checked_image : unchecked_image);
    return;
  }
  draw::push_flat_quad(draw_calls, r.x, r.y, r.width, r.height, {0.6F, 0.6F, 0.65F, 1.0F});
  draw::push_flat_quad(draw_calls, r.x + 1, r.y + 1, r.width - 2, r.height - 2, kWhite);
  if (checked) {
    draw::push_flat_quad(draw_calls, r.x + 2, r.y + 2, r.width - 4, r.height - 4,
                         {0.286F, 0.4F, 0.7F, 1.0F});
  }
}

void UiFrame::checkbox_display(const Rect& rect, bool checked, std::string_view unchecked_image,
                               std::string_view checked_image) {
  draw_checkbox(rect, checked, unchecked_image, checked_image);
}

DragResponse UiFrame::drag_handle(WidgetId id, const Rect& rect, bool enabled) {
  auto& state = cache.get_or_default<ResizeDragState>(id);
  DragResponse d;
  const bool inside = claim_pointer(rect);
  d.hovered = inside && pointer_available();
  if (d.hovered) {
    pointer_on_control = true;
    if (enabled && ctx.left_pressed && !state.active) {
      state = {ctx.pointer.x, ctx.pointer.y, true};
      d.started = true;
    }
  }
  if (!ctx.left_down) {
    state.active = false;
  } else if (state.active) {
    d.dragging = true;
    d.delta = {ctx.pointer.x - state.start_x, ctx.pointer.y - state.start_y};
  }
  return d;
}

DragResponse UiFrame::resize_handle(WidgetId id, const Rect& r) {
  const DragResponse d = drag_handle(id, r, true);
  if (textures_loaded) {
    push_image(draw_calls, r, kResizeGripImage);
  } else {
    draw::push_flat_quad(draw_calls, r.x + r.width * 0.5F, r.y + r.height * 0.5F, r.width * 0.5F,
                         r.height * 0.5F,
                         d.hovered ? Color{0.7F, 0.7F, 0.8F, 1.0F} : Color{0.4F, 0.4F, 0.5F, 1.0F});
  }
  return d;
}

SliderResponse UiFrame::slider(WidgetId id, const Rect& r, float& value, float min, float max) {
  const DragResponse d = drag_handle(id, r, true);
  SliderResponse out;
  if (d.dragging && r.width > 0.0F) {
    const float t = std::clamp((ctx.pointer.x - r.x) / r.width, 0.0F, 1.0F);
    const float v = min + (max - min) * t;
    if (std::fabs(v - value) > kFloatEpsilon) {
      value = v;
      out.changed = true;
    }
  }
  auto& state = cache.get_or_default<SliderState>(id);
  out.released = state.dragging && !d.dragging;
  state.dragging = d.dragging;

  const float track_y = r.y + (r.height - 4) * 0.5F;
  const float f =
      std::clamp((value - min) / std::fmax(std::fabs(max - min), kFloatEpsilon), 0.0F, 1.0F);
  const float knob_x = r.x + (r.width - 8) * f;
  draw::push_flat_quad(draw_calls, r.x, track_y, r.width, 4, {0.2F, 0.2F, 0.28F, 1.0F});
  draw::push_flat_quad(draw_calls, r.x, track_y, knob_x - r.x, 4, {0.45F, 0.55F, 0.8F, 1.0F});
  draw::push_flat_quad(
      draw_calls, knob_x, r.y, 8, r.height,
      d.hovered || d.dragging ? Color{0.85F, 0.9F, 1.0F, 1.0F} : Color{0.65F, 0.7F, 0.85F, 1.0F});
  return out;
}

// ---- others

float UiFrame::take_scroll(const Rect& rect) {
  if (!rect.contains(ctx.pointer) || !pointer_available()) return 0.0F;
  return std::exchange(ctx.wheel, 0.0F);
}

void UiFrame::tooltip(float x, float y, std::string_view text) {
  const float w = font.measure_text(text);
  const float line = font.line_height();
  draw::push_flat_quad(overlay_calls, x + 8, y + 8, w + 8, line + 8, {0.0F, 0.0F, 0.0F, 0.85F});
  draw::push_glyphs(overlay_calls, draw::text_vertices(text, x + 12, y + 8 + line, kWhite, font));
}

}  // namespace kelvanor::ui_core
