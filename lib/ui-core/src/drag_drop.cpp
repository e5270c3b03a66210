#include <kelvanor/ui_core/frame.hpp>

#include <cmath>

namespace kelvanor::ui_core {

namespace {

// How far the pointer must move with the button held before a press on a
// source becomes a drag.
constexpr float kDragThreshold = 5.0F;

DragPayload payload_of(const DragState& s) { return {s.kind, s.value}; }

}  // namespace

DragState& UiFrame::drag_state() { return cache.get_or_default<DragState>(state_id::kDragState); }

void UiFrame::drag_source(std::uint32_t kind, std::uint64_t value, std::string icon, float icon_w,
                          float icon_h) {
  auto& s = drag_state();
  s.pending = true;
  s.dragging = false;
  s.start_x = ctx.pointer.x;
  s.start_y = ctx.pointer.y;
  s.kind = kind;
  s.value = value;
  // An item without a picture drags no icon rather than an empty quad.
  s.icon = icon.empty() ? std::nullopt : std::optional<std::string>(std::move(icon));
  s.icon_w = icon_w;
  s.icon_h = icon_h;
}

std::optional<DragPayload> UiFrame::drop_zone(const Rect& rect) {
  const auto& s = drag_state();
  if (!s.dragging || ctx.left_down || !rect.contains(ctx.pointer) || !pointer_available()) {
    return std::nullopt;
  }
  const DragPayload payload = payload_of(s);
  drag_state() = DragState{};
  return payload;
}

std::optional<DragPayload> UiFrame::draw_drag_icon() {
  auto& s = drag_state();
  if (s.pending) {
    if (!ctx.left_down) {
      s = DragState{};  // a plain click
      return std::nullopt;
    }
    if (std::hypot(ctx.pointer.x - s.start_x, ctx.pointer.y - s.start_y) < kDragThreshold) {
      return std::nullopt;
    }
    s.pending = false;
    s.dragging = true;
  } else if (s.dragging) {
    if (!ctx.left_down) {
      const DragPayload payload = payload_of(s);
      s = DragState{};  // released outside every drop zone
      return payload;
    }
  } else {
    return std::nullopt;
  }
  if (s.icon) {
    draw::push_image_quad(draw_calls, ctx.pointer.x - s.icon_w * 0.5F,
                          ctx.pointer.y - s.icon_h * 0.5F, s.icon_w, s.icon_h, *s.icon,
                          {1.0F, 1.0F, 1.0F, 0.8F});
  }
  return std::nullopt;
}

std::optional<DragPayload> UiFrame::drag_info() {
  const auto& s = drag_state();
  if (!s.dragging) return std::nullopt;
  return payload_of(s);
}

namespace frame {

bool drag_active(const StateCache& cache) {
  const auto* s = cache.get<DragState>(state_id::kDragState);
  return s != nullptr && s->dragging;
}

}  // namespace frame

}  // namespace kelvanor::ui_core
