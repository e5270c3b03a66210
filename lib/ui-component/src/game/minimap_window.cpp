#include <kelvanor/ui_component/game/minimap_window.hpp>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 5> kMinimapWindowPaths = {
    "data/texture/유저인터페이스/map/map_arrow.bmp",
    "data/texture/유저인터페이스/map/map_plus0.bmp",
    "data/texture/유저인터페이스/map/map_plus1.bmp",
    "data/texture/유저인터페이스/map/map_minus0.bmp",
    "data/texture/유저인터페이스/map/map_minus1.bmp",
};

}  // namespace

std::span<const std::string_view> MinimapWindow::grf_texture_paths() { return kMinimapWindowPaths; }

}  // namespace kelvanor::ui_component::game
