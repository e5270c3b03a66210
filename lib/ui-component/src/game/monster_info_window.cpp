#include <kelvanor/ui_component/game/monster_info_window.hpp>

#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include "game/window_place.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

constexpr ui_core::Color kMonsterInfoBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr float kMonsterInfoMinWidth = 150.0F;
constexpr float kMonsterInfoLineHeight = 14.0F;

constexpr std::array<std::string_view, 5> kMonsterInfoWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
};

}  // namespace

std::span<const std::string_view> MonsterInfoWindow::grf_texture_paths() {
  return kMonsterInfoWindowPaths;
}

std::vector<events::GameEvent> MonsterInfoWindow::build(ui_core::UiFrame& frame,
                                                        const WindowData& /*data*/) {
  if (!info) return {};
  const chrome::TexturesFlagScope look(frame, has_textures);
  // Sized once per monster: a later font change leaves the window as it is.
  if (!measured) {
    float width = kMonsterInfoMinWidth;
    for (const auto& line : lines) {
      width =
          std::max(width, 16.0F + frame.font.measure_text(ui_core::draw::strip_color_codes(line)));
    }
    size = {width, kMonsterInfoLineHeight * static_cast<float>(lines.size()) + 33.0F};
    measured = true;
  }
  const ui_core::Rect rect = frame.window_at(kId, size.x, size.y, kTitleBarHeight, 0, 120);
  const float x = rect.x;
  const float y = rect.y;
  (void)frame.interact(kId, rect);
  chrome::draw_titlebar(frame, x, y, size.x, kTitleBarHeight, has_textures);
  frame.text(x + 16, y + 14, "Monster Info", kMonsterInfoBlack);
  if (chrome::title_box(frame, kCloseBox, {x + size.x - 14, y + 3, 11, 11}, has_textures,
                        kMonsterInfoWindowPaths[4], kMonsterInfoWindowPaths[3], U'x')) {
    close();
    return {};
  }
  chrome::draw_container(frame, x, y + kTitleBarHeight, size.x, size.y - kTitleBarHeight,
                         has_textures);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    frame.colored_text(x + 8, y + 36 + kMonsterInfoLineHeight * static_cast<float>(i), lines[i],
                       kMonsterInfoBlack);
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
