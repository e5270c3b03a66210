// The frame the small settings windows share: the drawn light body under a
// 20-pixel title bar, the black title at (20, 15) and the 11-pixel close
// box 15 pixels in from the right edge, 4 down.
#pragma once

#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <string_view>

namespace kelvanor::ui_component::game::titled_body {

inline constexpr float kTitleHeight = 20.0F;

// Draws the frame over `rect`; whether the close box was clicked.
inline bool draw(ui_core::UiFrame& frame, const ui_core::Rect& rect, std::string_view title,
                 ui_core::WidgetId close_id, bool textured) {
  constexpr std::string_view kCloseOff =
      "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp";
  constexpr std::string_view kCloseOn =
      "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp";
  helper::fallback::window_body(frame, rect.x, rect.y + kTitleHeight, rect.width,
                                rect.height - kTitleHeight);
  helper::window_chrome::draw_titlebar(frame, rect.x, rect.y, rect.width, kTitleHeight, textured);
  frame.text(rect.x + 20, rect.y + 15, title, {0.0F, 0.0F, 0.0F, 1.0F});
  return helper::window_chrome::title_box(frame, close_id,
                                          {rect.x + rect.width - 15, rect.y + 4, 11, 11}, textured,
                                          kCloseOn, kCloseOff, U'x');
}

}  // namespace kelvanor::ui_component::game::titled_body
