// What the windows whose drawing has not been written yet share: an open
// window takes its place on the screen (position, stacking, hit tests), so
// the windows around it and the saved layout see it, and draws nothing.
// Also the little drawing the small dialogs share: their look flag for the
// length of a build, and their flat and message-box backgrounds.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include "game/dialog_buttons.hpp"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

inline constexpr float kTitleBarHeight = 17.0F;

// Places the window centred by default.
inline void place_window(ui_core::UiFrame& frame, ui_core::WidgetId id, ui_core::Vec2 size) {
  (void)frame.window(id, size.x, size.y, kTitleBarHeight);
}

// Places a movable window centred by default (the half pixel kept) and
// claims its whole rectangle under its id.
inline ui_core::Rect place_centred_window(ui_core::UiFrame& frame, ui_core::WidgetId id,
                                          float width, float height, float title_height) {
  const ui_core::Rect rect =
      frame.window_at(id, width, height, title_height, (frame.ctx.screen_size.x - width) / 2,
                      (frame.ctx.screen_size.y - height) / 2);
  (void)frame.interact(id, rect);
  return rect;
}

// The size of a loaded bitmap into `size`; left as it is when unknown.
inline void read_size(const ui_core::TextureSizeLookup& lookup, std::string_view path,
                      ui_core::Vec2& size) {
  if (const auto found = lookup(std::string(path))) {
    size = {static_cast<float>(found->width), static_cast<float>(found->height)};
  }
}
// The width alone.
inline void read_width(const ui_core::TextureSizeLookup& lookup, std::string_view path,
                       float& width) {
  if (const auto found = lookup(std::string(path))) width = static_cast<float>(found->width);
}

// A window's own bitmaps followed by a shared list (a prompt's, a frame's).
inline std::vector<std::string_view> joined_paths(std::span<const std::string_view> own,
                                                  std::span<const std::string_view> shared) {
  std::vector<std::string_view> out(own.begin(), own.end());
  out.insert(out.end(), shared.begin(), shared.end());
  return out;
}

// Sets the frame's textured flag to a window's own for as long as the window
// builds, and gives the caller's back on every way out.
class TexturedScope {
 public:
  TexturedScope(ui_core::UiFrame& frame, bool textured)
      : frame_(frame), saved_(std::exchange(frame.textures_loaded, textured)) {}
  TexturedScope(const TexturedScope&) = delete;
  TexturedScope& operator=(const TexturedScope&) = delete;
  ~TexturedScope() { frame_.textures_loaded = saved_; }

 private:
  ui_core::UiFrame& frame_;
  bool saved_;
};

// A flat box with a one-pixel edge of another colour along its four sides.
inline void push_edged_box(std::vector<ui_core::UiDrawCall>& calls, const ui_core::Rect& r,
                           const ui_core::Color& fill, const ui_core::Color& edge) {
  ui_core::draw::push_flat_quad(calls, r.x, r.y, r.width, r.height, fill);
  ui_core::draw::push_flat_quad(calls, r.x, r.y, r.width, 1.0F, edge);
  ui_core::draw::push_flat_quad(calls, r.x, r.y + r.height - 1.0F, r.width, 1.0F, edge);
  ui_core::draw::push_flat_quad(calls, r.x, r.y, 1.0F, r.height, edge);
  ui_core::draw::push_flat_quad(calls, r.x + r.width - 1.0F, r.y, 1.0F, r.height, edge);
}

// The background of a small message box: the archive's message-box bitmap
// stretched over it when textured, else the edged flat box.
inline void push_message_box(std::vector<ui_core::UiDrawCall>& calls, const ui_core::Rect& r,
                             bool textured, const ui_core::Color& fill,
                             const ui_core::Color& edge) {
  if (textured) {
    ui_core::draw::push_image_quad(calls, r.x, r.y, r.width, r.height,
                                   std::string(dialog_buttons::kMessageBox));
  } else {
    push_edged_box(calls, r, fill, edge);
  }
}

}  // namespace kelvanor::ui_component::game
