#include <kelvanor/common/numeric.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace kelvanor::ui_component::helper::scrollbar {

namespace {

#define KELVANOR_SCROLL(name) "data/texture/유저인터페이스/" name ".bmp"
constexpr std::array<std::string_view, 6> kPaths = {
    KELVANOR_SCROLL("scroll0up"),      KELVANOR_SCROLL("scroll0down"),
    KELVANOR_SCROLL("scroll0mid"),     KELVANOR_SCROLL("scroll0bar_up"),
    KELVANOR_SCROLL("scroll0bar_mid"), KELVANOR_SCROLL("scroll0bar_down"),
};
#undef KELVANOR_SCROLL
enum Piece : std::size_t { kUp, kDown, kTrackTile, kThumbTop, kThumbMiddle, kThumbBottom };

constexpr float kArrow = kWidth;   // the arrows are square
constexpr float kThumbCap = 4.0F;  // height of the thumb's end pictures
constexpr float kMinThumb = 8.0F;
constexpr ui_core::Color kArrowColor = {0.3F, 0.3F, 0.4F, 1.0F};
constexpr ui_core::Color kArrowHovered = {0.5F, 0.5F, 0.6F, 1.0F};
constexpr ui_core::Color kTrack = {0.0F, 0.0F, 0.0F, 0.3F};
constexpr ui_core::Color kThumb = {0.5F, 0.5F, 0.6F, 0.8F};
constexpr ui_core::Color kThumbHovered = {0.6F, 0.6F, 0.7F, 0.9F};
constexpr ui_core::Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};

// Repeated tiles of one picture go out as one draw call, in drawing order.
void push_tiles(ui_core::UiFrame& frame, ui_core::draw::Mesh&& tiles, std::string_view path) {
  if (tiles.vertices.empty()) return;
  frame.draw_calls.push_back(
      ui_core::draw::to_draw_call(std::move(tiles), ui_core::texture_ref::Path{std::string(path)}));
}

bool inside(float px, float py, float x, float y, float w, float h) {
  return x <= px && px <= x + w && y <= py && py <= y + h;
}

}  // namespace

std::size_t scrollbar(ui_core::UiFrame& frame, const ScrollbarIds& ids, std::size_t first,
                      std::size_t visible, std::size_t max_first, const ui_core::Rect& wheel_area,
                      float x, float y, float height) {
  auto& ctx = frame.ctx;
  first = std::min(first, max_first);

  float wheel = frame.take_scroll(wheel_area);
  if (wheel == 0.0F) wheel = frame.take_scroll({x, y, kWidth, height});
  if (wheel > 0.0F && first > 0) --first;
  if (wheel < 0.0F && first < max_first) ++first;
  if (max_first == 0) return first;

  const float px = ctx.pointer.x;
  const float py = ctx.pointer.y;
  const bool on_bar = inside(px, py, x, y, kWidth, height);
  if (on_bar) {
    frame.pointer_on_control = true;
    // Pressing on the bar never moves the list's window.
    if (ctx.left_pressed) frame.cancel_current_window_drag();
  }

  const float top = y + kArrow;
  const float bottom = y + height - kArrow;
  const float track = bottom - top;
  const auto up = frame.interact(ids.up, {x, y, kWidth, kArrow});
  const auto down = frame.interact(ids.down, {x, bottom, kWidth, kArrow});

  if (frame.textures_loaded) {
    blit(frame, x, y + 1, kArrow, kPaths[kUp]);
    ui_core::draw::Mesh tiles;
    for (float tile = top; tile + kArrow <= bottom; tile += kArrow)
      ui_core::draw::append_quad(tiles, x, tile, kWidth, kArrow, kWhite);
    ui_core::draw::append_quad(tiles, x, bottom - kArrow, kWidth, kArrow, kWhite);
    push_tiles(frame, std::move(tiles), kPaths[kTrackTile]);
  } else {
    fill(frame, x, y, kWidth, kArrow, up.hovered ? kArrowHovered : kArrowColor);
    fill(frame, x, top, kWidth, track, kTrack);
  }
  if (up.clicked && first > 0) --first;

  if (frame.textures_loaded) {
    blit(frame, x, bottom - 1, kArrow, kPaths[kDown]);
  } else {
    fill(frame, x, bottom, kWidth, kArrow, down.hovered ? kArrowHovered : kArrowColor);
  }
  if (down.clicked && first < max_first) ++first;

  const auto rows = static_cast<float>(max_first);
  const float thumb = std::fmax(
      static_cast<float>(visible) * track / (rows + static_cast<float>(visible)), kMinThumb);
  const float free = track - thumb;
  float thumb_top = top + free * static_cast<float>(first) / rows;
  const bool thumb_hovered = inside(px, py, x, thumb_top, kWidth, thumb);

  auto& s = frame.cache.get_or_default<ScrollThumbState>(ids.thumb);
  if (thumb_hovered && ctx.left_pressed) {
    s.dragging = true;
    s.start_y = py;
    s.start_first = static_cast<float>(first);
  }
  bool dragged = false;
  if (!ctx.left_down) {
    s.dragging = false;
  } else if (s.dragging) {
    const float row = std::round(s.start_first + (rows / std::fmax(free, 1.0F)) * (py - s.start_y));
    const auto wanted = common::saturating_cast<std::int32_t>(row);
    first = static_cast<std::size_t>(
        std::clamp<std::int64_t>(wanted, 0, static_cast<std::int64_t>(max_first)));
    dragged = true;
  }

  if (!dragged && ctx.left_pressed && !thumb_hovered && on_bar) {
    const std::size_t page = std::max<std::size_t>(visible > 0 ? visible - 1 : 0, 1);
    if (top <= py && py < thumb_top) {
      first = first > page ? first - page : 0;
    } else if (thumb_top + thumb <= py && py < bottom) {
      first = std::min(first + page, max_first);
    }
  }

  thumb_top = top + free * static_cast<float>(first) / rows;
  if (frame.textures_loaded) {
    window_chrome::draw_textured_quad(frame, x, thumb_top, kWidth, kThumbCap, kPaths[kThumbTop]);
    ui_core::draw::Mesh tiles;
    for (float tile = thumb_top + kThumbCap; tile < thumb_top + thumb - kThumbCap;
         tile += kThumbCap) {
      ui_core::draw::append_quad(tiles, x, tile, kWidth, kThumbCap, kWhite);
    }
    push_tiles(frame, std::move(tiles), kPaths[kThumbMiddle]);
    window_chrome::draw_textured_quad(frame, x, thumb_top + thumb - kThumbCap, kWidth, kThumbCap,
                                      kPaths[kThumbBottom]);
  } else {
    fill(frame, x + 2, thumb_top, kWidth - 4, thumb, thumb_hovered ? kThumbHovered : kThumb);
  }
  return first;
}

void blit(ui_core::UiFrame& frame, float x, float y, float height, std::string_view path) {
  window_chrome::draw_textured_quad(frame, x, y, kWidth, height, path);
}

void fill(ui_core::UiFrame& frame, float x, float y, float width, float height,
          const ui_core::Color& color) {
  window_chrome::push_quad(frame, x, y, width, height, color);
}

std::span<const std::string_view> grf_texture_paths() { return kPaths; }

}  // namespace kelvanor::ui_component::helper::scrollbar
