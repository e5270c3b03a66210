#include <kelvanor/ui_component/game/restart_dialog.hpp>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 32> kRestartDialogPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_fix.bmp",
    "data/texture/유저인터페이스/esc_02a.bmp",
    "data/texture/유저인터페이스/esc_02b.bmp",
    "data/texture/유저인터페이스/esc_02c.bmp",
    "data/texture/유저인터페이스/esc_01a.bmp",
    "data/texture/유저인터페이스/esc_01b.bmp",
    "data/texture/유저인터페이스/esc_01c.bmp",
    "data/texture/유저인터페이스/esc_03a.bmp",
    "data/texture/유저인터페이스/esc_03b.bmp",
    "data/texture/유저인터페이스/esc_03c.bmp",
    "data/texture/유저인터페이스/esc_04a.bmp",
    "data/texture/유저인터페이스/esc_04b.bmp",
    "data/texture/유저인터페이스/esc_04c.bmp",
    "data/texture/유저인터페이스/esc_05a.bmp",
    "data/texture/유저인터페이스/esc_05b.bmp",
    "data/texture/유저인터페이스/esc_05c.bmp",
    "data/texture/유저인터페이스/esc_06a.bmp",
    "data/texture/유저인터페이스/esc_06b.bmp",
    "data/texture/유저인터페이스/esc_06c.bmp",
    "data/texture/유저인터페이스/esc_07a.bmp",
    "data/texture/유저인터페이스/esc_07b.bmp",
    "data/texture/유저인터페이스/esc_07c.bmp",
    "data/texture/유저인터페이스/esc_08a.bmp",
    "data/texture/유저인터페이스/esc_08b.bmp",
    "data/texture/유저인터페이스/esc_08c.bmp",
    "data/texture/유저인터페이스/win_msgbox.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
};

}  // namespace

std::span<const std::string_view> RestartDialog::grf_texture_paths() { return kRestartDialogPaths; }

}  // namespace kelvanor::ui_component::game
