#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace level_up_notification_window {
namespace {

constexpr std::string_view kIconOff = "data/texture/유저인터페이스/basic_interface/lv_up_off.bmp";
constexpr std::string_view kIconOn = "data/texture/유저인터페이스/basic_interface/lv_up_on.bmp";
constexpr std::array<std::string_view, 2> kPaths = {kIconOff, kIconOn};
// The icons' gap above the bottom edge.
constexpr float kBottomGap = 8.0F;

}  // namespace
}  // namespace level_up_notification_window

namespace lu = level_up_notification_window;

std::span<const std::string_view> LevelUpNotificationWindow::grf_texture_paths() {
  return lu::kPaths;
}

void LevelUpNotificationWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, lu::kIconOff, icon_size);
}

std::uint8_t LevelUpNotificationWindow::build(ui_core::UiFrame& frame) {
  std::uint8_t result = kNothing;
  const float w = icon_size.x;
  const float h = icon_size.y;
  const float y = frame.ctx.screen_size.y - h - lu::kBottomGap;
  if (job_pending && icon(frame, kJobIcon, {0, y, w, h})) {
    job_pending = false;
    result = kJobClicked;
  }
  if (base_pending && icon(frame, kBaseIcon, {frame.ctx.screen_size.x - w, y, w, h})) {
    base_pending = false;
    result = kBaseClicked;
  }
  return result;
}

bool LevelUpNotificationWindow::icon(ui_core::UiFrame& frame, ui_core::WidgetId id,
                                     const ui_core::Rect& rect) {
  // The icon has no drawn look: its bitmap is named whatever loaded.
  frame.begin_popup_layer(rect);
  const auto hit = frame.interact(id, rect);
  if (hit.hovered) frame.pointer_on_control = true;
  helper::window_chrome::draw_textured_quad(frame, rect.x, rect.y, rect.width, rect.height,
                                            hit.hovered ? lu::kIconOn : lu::kIconOff);
  frame.popup_layer = false;
  return hit.clicked;
}

}  // namespace kelvanor::ui_component::game
