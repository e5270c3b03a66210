#include <kelvanor/ui_component/game/first_places.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>

#include "game/map_arrow.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
using ui_core::Color;
using ui_core::UiDrawCall;
using ui_core::UiVertex;

constexpr std::array<std::string_view, 5> kMinimapWindowPaths = {
    "data/texture/유저인터페이스/map/map_arrow.bmp",
    "data/texture/유저인터페이스/map/map_plus0.bmp",
    "data/texture/유저인터페이스/map/map_plus1.bmp",
    "data/texture/유저인터페이스/map/map_minus0.bmp",
    "data/texture/유저인터페이스/map/map_minus1.bmp",
};
constexpr float kZoomButton = 12.0F;
constexpr float kTooltipReach = 3.0F;

UiVertex minimap_vertex(float x, float y, float u, float v, const Color& color) {
  UiVertex out;
  out.position[0] = x;
  out.position[1] = y;
  out.tex_coord[0] = u;
  out.tex_coord[1] = v;
  std::copy(color.begin(), color.end(), out.color);
  return out;
}

// A flat quad from (x0, y0) to (x1, y1).
void push_minimap_rect(ui_core::UiFrame& frame, float x0, float y0, float x1, float y1,
                       const Color& color) {
  UiDrawCall call;
  call.vertices = {minimap_vertex(x0, y0, 0, 0, color), minimap_vertex(x1, y0, 1, 0, color),
                   minimap_vertex(x0, y1, 0, 1, color), minimap_vertex(x1, y1, 1, 1, color)};
  call.indices = {0, 1, 2, 2, 1, 3};
  frame.draw_calls.push_back(std::move(call));
}

// The part of the map picture shown, in texture coordinates.
struct MinimapView {
  float u_min = 0.0F;
  float v_min = 0.0F;
  float u_max = 1.0F;
  float v_max = 1.0F;
};

}  // namespace

std::span<const std::string_view> MinimapWindow::grf_texture_paths() { return kMinimapWindowPaths; }

void MinimapWindow::draw_dot(ui_core::UiFrame& frame, float x, float y, float size,
                             const Color& color) {
  const float h = size / 2.0F;
  push_minimap_rect(frame, x - h, y - h, x + h, y + h, color);
}

void MinimapWindow::draw_triangle(ui_core::UiFrame& frame, ui_core::Vec2 a, ui_core::Vec2 b,
                                  ui_core::Vec2 c, const Color& color) {
  UiDrawCall call;
  call.vertices = {minimap_vertex(a.x, a.y, 0, 0, color), minimap_vertex(b.x, b.y, 0, 0, color),
                   minimap_vertex(c.x, c.y, 0, 0, color)};
  call.indices = {0, 1, 2};
  frame.draw_calls.push_back(std::move(call));
}

std::vector<events::GameEvent> MinimapWindow::build(ui_core::UiFrame& frame) {
  // In the stacking order from the first frame on, hidden or not, so that
  // the hotkey bar, built after it, stands above it where they meet.
  frame.ensure_in_z_order_with(kId, ui_core::WindowOrder::Above);
  if (mode > 1) return {};
  const float alpha = mode == 0 ? 1.0F : 0.5F;
  const auto place = first_places::minimap(frame.ctx.screen_size);
  const float x0 = place.x;
  const float y0 = place.y;
  const ui_core::Rect rect{x0, y0, kSize, kSize};
  frame.enter_window(kId, rect);
  (void)frame.interact(kId, rect);

  // The view: the whole picture at zoom 1, else a square of 1/z around the
  // player, kept inside the picture. Map y grows upwards, picture v
  // downwards, and the map fits the square picture by its longer side.
  const float z = kZoomTable.at(std::min(zoom_index, kZoomTable.size() - 1));
  const float half = 0.5F / z;
  const float w_cells = static_cast<float>(std::max(map_size[0], 1));
  const float h_cells = static_cast<float>(std::max(map_size[1], 1));
  const float d = std::max(w_cells, h_cells);
  MinimapView view;
  if (half < 0.5F) {
    const float w = 2.0F * half;
    const auto p = player_position.value_or(std::array{0.0F, 0.0F});
    const float centre_u = 0.5F + (p[0] - w_cells / 2.0F) / d;
    const float centre_v = 0.5F - (p[1] - h_cells / 2.0F) / d;
    view.u_min = std::clamp(centre_u - half, 0.0F, 1.0F - w);
    view.v_min = std::clamp(centre_v - half, 0.0F, 1.0F - w);
    view.u_max = view.u_min + w;
    view.v_max = view.v_min + w;
  }

  const Color tint{1.0F, 1.0F, 1.0F, alpha};
  if (map_texture) {
    UiDrawCall call;
    call.vertices = {minimap_vertex(x0, y0, view.u_min, view.v_min, tint),
                     minimap_vertex(x0 + kSize, y0, view.u_max, view.v_min, tint),
                     minimap_vertex(x0, y0 + kSize, view.u_min, view.v_max, tint),
                     minimap_vertex(x0 + kSize, y0 + kSize, view.u_max, view.v_max, tint)};
    call.indices = {0, 1, 2, 2, 1, 3};
    call.texture = ui_core::texture_ref::Path{*map_texture};
    frame.draw_calls.push_back(std::move(call));
  } else {
    push_minimap_rect(frame, x0, y0, x0 + kSize, y0 + kSize, {0.05F, 0.05F, 0.08F, alpha});
  }

  // A map cell on the screen, when it lies inside the view (edges included).
  const auto to_screen = [&](float cx, float cy) -> std::optional<ui_core::Vec2> {
    const float a = (cx - w_cells / 2.0F) / d;
    const float b = (cy - h_cells / 2.0F) / d;
    const float fu = (0.5F + a - view.u_min) / (view.u_max - view.u_min);
    const float fv = (0.5F - b - view.v_min) / (view.v_max - view.v_min);
    if (!(fu >= 0.0F && fu <= 1.0F && fv >= 0.0F && fv <= 1.0F)) return std::nullopt;
    return ui_core::Vec2{x0 + kSize * fu, y0 + kSize * fv};
  };

  if (view.u_max - view.u_min != 0.0F && view.v_max - view.v_min != 0.0F) {
    const ui_core::Vec2 pointer = frame.ctx.pointer;
    std::optional<std::pair<ui_core::Vec2, std::string>> hover;
    const Color white{1.0F, 1.0F, 1.0F, alpha};
    // Blinks: half a second on, half a second off.
    const bool cross_shown = static_cast<std::int64_t>(std::floor(2.0F * frame.time)) % 2 == 0;
    for (const auto& marker : markers) {
      const auto at = to_screen(marker.position[0], marker.position[1]);
      if (!at) continue;
      const float sx = at->x;
      const float sy = at->y;
      if (marker.kind == 2) {
        if (!cross_shown) continue;
        const Color c{marker.color[0], marker.color[1], marker.color[2], alpha};
        push_minimap_rect(frame, sx - 1, sy - 4, sx + 1, sy + 4, c);
        push_minimap_rect(frame, sx - 4, sy - 1, sx + 4, sy + 1, c);
      } else if (marker.kind == 1) {
        draw_triangle(frame, {sx, sy - 5}, {sx + 5, sy + 5}, {sx - 5, sy + 5}, white);
        draw_triangle(frame, {sx, sy - 4}, {sx + 4, sy + 4}, {sx - 4, sy + 4},
                      {0.961F, 0.686F, 0.784F, alpha});
      } else {
        draw_dot(frame, sx, sy, 6.0F, white);
        const Color inner = marker.is_leader == 1 ? Color{1.0F, 0.85F, 0.2F, alpha}
                                                  : Color{0.3F, 0.9F, 1.0F, alpha};
        draw_dot(frame, sx, sy, 4.0F, inner);
        if (marker.kind == 0 && marker.label && std::abs(pointer.x - sx) <= kTooltipReach &&
            std::abs(pointer.y - sy) <= kTooltipReach) {
          hover = std::pair{*at, *marker.label};
        }
      }
    }
    if (hover) frame.tooltip(hover->first.x, hover->first.y, hover->second);
  }

  if (player_position) {
    if (const auto at = to_screen((*player_position)[0], (*player_position)[1])) {
      push_map_arrow(frame.draw_calls, at->x, at->y, player_direction, alpha);
    }
  }

  const ui_core::Rect plus{x0 + kSize - kZoomButton, y0, kZoomButton, kZoomButton};
  if (frame
          .button(kZoomInId, plus, kMinimapWindowPaths[1], kMinimapWindowPaths[2],
                  kMinimapWindowPaths[2], "+")
          .clicked &&
      zoom_index < kZoomTable.size() - 1) {
    ++zoom_index;
  }
  const ui_core::Rect minus{x0 + kSize - kZoomButton, y0 + kZoomButton, kZoomButton, kZoomButton};
  if (frame
          .button(kZoomOutId, minus, kMinimapWindowPaths[3], kMinimapWindowPaths[4],
                  kMinimapWindowPaths[4], "-")
          .clicked &&
      zoom_index > 0) {
    --zoom_index;
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
