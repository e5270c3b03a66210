#include <kelvanor/ui_component/game/level_up_notification_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 2> kLevelUpNotificationWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/lv_up_off.bmp",
    "data/texture/유저인터페이스/basic_interface/lv_up_on.bmp",
};

}  // namespace

std::span<const std::string_view> LevelUpNotificationWindow::grf_texture_paths() {
  return kLevelUpNotificationWindowPaths;
}

void LevelUpNotificationWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/lv_up_off.bmp", icon_size);
}

}  // namespace kelvanor::ui_component::game
