#include <kelvanor/ui_component/game/item_pickup_notification.hpp>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 9> kItemPickupNotificationPaths = {
    "data/texture/유저인터페이스/sysbox_lu.bmp", "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp", "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp", "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp", "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
};

}  // namespace

std::span<const std::string_view> ItemPickupNotification::grf_texture_paths() {
  return kItemPickupNotificationPaths;
}

}  // namespace kelvanor::ui_component::game
