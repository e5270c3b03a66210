#include <kelvanor/ui_core/theme.hpp>

#include <cmath>

namespace kelvanor::ui_core::theme {

namespace {

struct ButtonColors {
  Color face_top, face_middle, face_bottom, border_top, border_bottom;
};

const ButtonColors kNormal = {rgb_bytes(237, 232, 234), rgb_bytes(230, 224, 227),
                              rgb_bytes(249, 245, 247), rgb_bytes(169, 162, 165),
                              rgb_bytes(212, 205, 208)};
const ButtonColors kHovered = {rgb_bytes(208, 215, 234), rgb_bytes(174, 192, 230),
                               rgb_bytes(210, 220, 247), rgb_bytes(158, 166, 190),
                               rgb_bytes(198, 207, 230)};
const ButtonColors kPressed = {rgb_bytes(191, 201, 230), rgb_bytes(154, 176, 221),
                               rgb_bytes(194, 207, 243), rgb_bytes(158, 166, 190),
                               rgb_bytes(198, 207, 230)};
const Color kCaption = rgb_bytes(32, 32, 32);
const Color kWhite = rgb_bytes(255, 255, 255);
const Color kFieldFocused = rgb_bytes(130, 148, 200);
const Color kFieldIdle = rgb_bytes(194, 194, 194);

void push_shape(UiFrame& frame, draw::Mesh&& mesh) {
  frame.draw_calls.push_back(draw::to_draw_call(std::move(mesh), texture_ref::White{}));
}

}  // namespace

void fallback_panel(UiFrame& frame, const Rect& r, float radius, const Color& fill_top,
                    const Color& fill_bottom, const Color& border) {
  push_shape(frame, draw::rounded_rect(r.x, r.y, r.width, r.height, radius, border));
  push_shape(frame, draw::rounded_rect_vgrad(r.x + 1, r.y + 1, r.width - 2, r.height - 2,
                                             std::fmax(radius - 1, 0.0F), fill_top, fill_bottom));
}

void fallback_button(UiFrame& frame, const Rect& r, bool hovered, bool pressed,
                     std::string_view caption) {
  const ButtonColors& c = pressed ? kPressed : hovered ? kHovered : kNormal;
  push_shape(frame, draw::rounded_rect_vgrad(r.x, r.y, r.width, r.height, 3.0F, c.border_top,
                                             c.border_bottom));
  const float inner_h = r.height - 2;
  const float split = std::round(inner_h * 0.35F);
  push_shape(frame, draw::rounded_rect_corners_vgrad(r.x + 1, r.y + 1, r.width - 2, split,
                                                     {2, 2, 0, 0}, c.face_top, c.face_middle));
  push_shape(frame, draw::rounded_rect_corners_vgrad(r.x + 1, r.y + 1 + split, r.width - 2,
                                                     inner_h - split, {0, 0, 2, 2}, c.face_middle,
                                                     c.face_bottom));
  if (caption.empty()) return;
  const float pen_x = r.x + (r.width - frame.font.measure_text(caption)) * 0.5F;
  const float pen_y = (r.y + r.height) - frame.font.line_height() * 0.5F;
  draw::push_glyphs(frame.draw_calls,
                    draw::text_vertices(caption, pen_x, pen_y, kCaption, frame.font));
}

void fallback_text_input(UiFrame& frame, const Rect& rect, bool focused) {
  fallback_panel(frame, rect, 3.0F, kWhite, kWhite, focused ? kFieldFocused : kFieldIdle);
}

void fallback_glossy_panel(UiFrame& frame, const Rect& r, float radius, const Color& top,
                           const Color& middle, const Color& bottom, const Color& border) {
  push_shape(frame, draw::rounded_rect(r.x, r.y, r.width, r.height, radius, border));
  const float inner_r = std::fmax(radius - 1, 0.0F);
  const float inner_h = r.height - 2;
  const float upper = std::round(inner_h * 0.5F);
  push_shape(frame, draw::rounded_rect_corners_vgrad(r.x + 1, r.y + 1, r.width - 2, upper,
                                                     {inner_r, inner_r, 0, 0}, top, middle));
  push_shape(frame, draw::rounded_rect_corners_vgrad(r.x + 1, r.y + 1 + upper, r.width - 2,
                                                     inner_h - upper, {0, 0, inner_r, inner_r},
                                                     middle, bottom));
}

void bevel(UiFrame& frame, const Rect& r, float inset, const Color& light, const Color& dark) {
  const float i = std::fmax(inset, 0.0F);
  auto& calls = frame.draw_calls;
  draw::push_flat_quad(calls, r.x + i, r.y, r.width - 2 * i, 1, light);
  draw::push_flat_quad(calls, r.x, r.y + i, 1, r.height - 2 * i, light);
  draw::push_flat_quad(calls, r.x + i, r.y + r.height - 1, r.width - 2 * i, 1, dark);
  draw::push_flat_quad(calls, r.x + r.width - 1, r.y + i, 1, r.height - 2 * i, dark);
}

}  // namespace kelvanor::ui_core::theme
