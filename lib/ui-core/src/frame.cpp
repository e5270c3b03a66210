#include <kelvanor/ui_core/frame.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::ui_core {

namespace {

bool holds(std::span<const WidgetId> ids, WidgetId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Adds (id, order) at the end of the stacking list when the id is absent.
void add_entry(ZOrder& z, WidgetId id, WindowOrder order) {
  const bool present = std::any_of(z.entries.begin(), z.entries.end(),
                                   [id](const auto& entry) { return entry.first == id; });
  if (!present) z.entries.emplace_back(id, order);
}

}  // namespace

UiFrame::UiFrame(UiContext& ctx_, const FontAtlas& font_, StateCache& cache_, float time_,
                 bool textures_loaded_, std::optional<WidgetId> forced_focus,
                 const WindowPositions& saved_positions_)
    : ctx(ctx_),
      font(font_),
      cache(cache_),
      saved_positions(saved_positions_),
      time(time_),
      textures_loaded(textures_loaded_) {
  if (forced_focus) {
    focus = forced_focus;
  } else if (const auto* stored = cache.get<FocusState>(state_id::kFocusState)) {
    focus = stored->id;
  }
  // A title-bar drag ends in the first frame after the button is released.
  if (!ctx.left_down) {
    const auto owner = std::exchange(
        cache.get_or_default<WindowDragOwner>(state_id::kWindowDragOwner).id, std::nullopt);
    if (owner) cache.get_or_default<WindowState>(*owner).dragging = false;
  }
}

UiFrameOutput UiFrame::finish() && {
  const bool pointer_used = on_interface(pointer_rects_, ctx.pointer);
  return UiFrameOutput{std::move(draw_calls), std::move(overlay_calls), pointer_used,
                       pointer_on_control, std::move(pointer_rects_)};
}

bool on_interface(std::span<const Rect> pointer_rects, const Vec2& point) {
  return std::any_of(pointer_rects.begin(), pointer_rects.end(),
                     [&](const Rect& rect) { return rect.contains(point); });
}

Rect UiFrame::window_at(WidgetId id, float width, float height, float title_height, float default_x,
                        float default_y) {
  WindowState s = cache.get_or_default<WindowState>(id);
  if (!s.positioned) {
    const Vec2 start = window_position(id).value_or(Vec2{default_x, default_y});
    s.x = start.x;
    s.y = start.y;
    s.positioned = true;
  }
  // The title press is measured against the position before this frame's move.
  std::optional<Vec2> grab;
  if (ctx.left_pressed && Rect{s.x, s.y, width, title_height}.contains(ctx.pointer)) {
    grab = Vec2{ctx.pointer.x - s.x, ctx.pointer.y - s.y};
  }
  if (s.dragging) {
    if (ctx.left_down) {
      s.x = ctx.pointer.x - s.grab_dx;
      s.y = ctx.pointer.y - s.grab_dy;
    } else {
      s.dragging = false;
    }
  }
  // Keep the window on screen; one larger than the screen sits at 0.
  s.x = std::fmin(std::fmax(ctx.screen_size.x - width, 0.0F), std::fmax(s.x, 0.0F));
  s.y = std::fmin(std::fmax(ctx.screen_size.y - height, 0.0F), std::fmax(s.y, 0.0F));
  cache.get_or_default<WindowState>(id) = s;

  const Rect r{s.x, s.y, width, height};
  register_window(id, r);
  if (is_barred(id)) return r;
  raise_on_press(id, r);
  if (grab) {
    // The last window built that sees a title press wins the drag.
    if (drag_started_by) cache.get_or_default<WindowState>(*drag_started_by).dragging = false;
    auto& state = cache.get_or_default<WindowState>(id);
    state.dragging = true;
    state.grab_dx = grab->x;
    state.grab_dy = grab->y;
    cache.get_or_default<WindowDragOwner>(state_id::kWindowDragOwner).id = id;
    drag_started_by = id;
  }
  return r;
}

std::optional<Vec2> UiFrame::window_position(WidgetId id) const {
  if (const auto* s = cache.get<WindowState>(id); s != nullptr && s->positioned) {
    return Vec2{s->x, s->y};
  }
  if (const auto saved = saved_positions.find(id); saved != saved_positions.end()) {
    return saved->second;
  }
  return std::nullopt;
}

Rect UiFrame::window(WidgetId id, float width, float height, float title_height) {
  const Vec2 at = centred(width, height);
  return window_at(id, width, height, title_height, at.x, at.y);
}

Rect UiFrame::window_fixed(WidgetId id, float width, float height, float x, float y) {
  const Rect r{x, y, width, height};
  register_window(id, r);
  if (!is_barred(id)) raise_on_press(id, r);
  return r;
}

Rect UiFrame::window_centered(WidgetId id, float width, float height) {
  const Vec2 at = centred(width, height);
  return window_fixed(id, width, height, at.x, at.y);
}

Rect UiFrame::window_account(WidgetId id, float width, float height, float title_height) {
  if (ctx.fixed_account_windows) return window_centered(id, width, height);
  return window(id, width, height, title_height);
}

void UiFrame::enter_window(WidgetId id, const Rect& rect) {
  current_window = id;
  cache.get_or_default<WindowRects>(state_id::kWindowRects).rects[id] = rect;
}

void UiFrame::enter_window_passthrough(WidgetId id, const Rect& rect) {
  enter_window(id, rect);
  cache.get_or_default<WindowRects>(state_id::kWindowRects).passthrough.insert(id);
}

void UiFrame::cancel_window_drag(WidgetId id) {
  // A window never placed has no drag to cancel; giving it a record would
  // save a position for it.
  if (cache.get<WindowState>(id)) cache.get_or_default<WindowState>(id).dragging = false;
  auto& owner = cache.get_or_default<WindowDragOwner>(state_id::kWindowDragOwner);
  if (owner.id == id) owner.id.reset();
}

void UiFrame::cancel_current_window_drag() {
  if (current_window) cancel_window_drag(*current_window);
}

std::vector<WidgetId> UiFrame::get_z_order() {
  auto& z = cache.get_or_default<ZOrder>(state_id::kZOrder);
  const auto raise = std::exchange(z.pending_raise, std::nullopt);
  if (raise) {
    const auto it = std::find_if(z.entries.begin(), z.entries.end(),
                                 [&](const auto& entry) { return entry.first == *raise; });
    if (it != z.entries.end()) {
      const auto entry = *it;
      z.entries.erase(it);
      // Directly after the last remaining entry of its class: the top of it.
      const auto last = std::find_if(z.entries.rbegin(), z.entries.rend(),
                                     [&](const auto& e) { return e.second == entry.second; });
      z.entries.insert(last == z.entries.rend() ? z.entries.end() : last.base(), entry);
    }
  }
  std::vector<WidgetId> order;
  order.reserve(z.entries.size());
  for (const auto cls : {WindowOrder::Normal, WindowOrder::Above, WindowOrder::Topmost}) {
    for (const auto& [id, order_class] : z.entries) {
      if (order_class == cls) order.push_back(id);
    }
  }
  return order;
}

void UiFrame::bring_to_front(WidgetId id) {
  auto& z = cache.get_or_default<ZOrder>(state_id::kZOrder);
  add_entry(z, id, WindowOrder::Normal);
  z.pending_raise = id;
}

void UiFrame::ensure_in_z_order(WidgetId id) { ensure_in_z_order_with(id, WindowOrder::Normal); }

void UiFrame::ensure_in_z_order_with(WidgetId id, WindowOrder order) {
  add_entry(cache.get_or_default<ZOrder>(state_id::kZOrder), id, order);
}

void UiFrame::compute_hovered_window(std::span<const WidgetId> order) {
  order_snapshot.assign(order.begin(), order.end());
  {
    // The pop-ups registered during the last frame block from now on.
    auto& popups = cache.get_or_default<PopupBlockers>(state_id::kPopupBlockers);
    std::swap(popups.active, popups.next);
    popups.next.clear();
  }
  auto& windows = cache.get_or_default<WindowRects>(state_id::kWindowRects);
  std::swap(windows.prev_rects, windows.rects);
  windows.rects.clear();
  std::swap(windows.prev_passthrough, windows.passthrough);
  windows.passthrough.clear();

  hovered_window.reset();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (windows.prev_passthrough.contains(*it)) continue;
    const auto rect = windows.prev_rects.find(*it);
    if (rect != windows.prev_rects.end() && rect->second.contains(ctx.pointer)) {
      hovered_window = *it;
      return;
    }
  }
}

bool UiFrame::pointer_available() const {
  if (popup_layer) return true;
  if (current_window && is_barred(*current_window)) return false;
  if (const auto* popups = cache.get<PopupBlockers>(state_id::kPopupBlockers)) {
    for (const Rect& r : popups->active) {
      if (r.contains(ctx.pointer)) return false;
    }
  }
  return true;
}

bool UiFrame::is_current_window_occluded() const {
  return current_window && is_barred(*current_window);
}

void UiFrame::begin_popup_layer(const Rect& rect) {
  popup_layer = true;
  cache.get_or_default<PopupBlockers>(state_id::kPopupBlockers).next.push_back(rect);
}

void UiFrame::set_modal(std::span<const WidgetId> ids) { modal_ids.assign(ids.begin(), ids.end()); }

void UiFrame::set_focus(WidgetId id) {
  focus = id;
  cache.set<FocusState>(state_id::kFocusState, FocusState{id});
}

bool UiFrame::is_barred(WidgetId id) const {
  if (!modal_ids.empty() && !holds(modal_ids, id)) return true;
  return hovered_window && *hovered_window != id && holds(order_snapshot, id);
}

void UiFrame::register_window(WidgetId id, const Rect& rect) {
  add_entry(cache.get_or_default<ZOrder>(state_id::kZOrder), id, WindowOrder::Normal);
  enter_window(id, rect);
}

void UiFrame::raise_on_press(WidgetId id, const Rect& rect) {
  if (ctx.left_pressed && rect.contains(ctx.pointer)) bring_to_front(id);
}

Vec2 UiFrame::centred(float width, float height) const {
  return {std::floor((ctx.screen_size.x - width) * 0.5F),
          std::floor((ctx.screen_size.y - height) * 0.5F)};
}

}  // namespace kelvanor::ui_core
