#include <kelvanor/ui_component/game/pet_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 9> kPetWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_rewrite.bmp",
    "data/texture/유저인터페이스/btn_rewrite_a.bmp",
    "data/texture/유저인터페이스/btn_rewrite_b.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_a.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_b.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_c.bmp",
};

}  // namespace

std::span<const std::string_view> PetWindow::grf_texture_paths() { return kPetWindowPaths; }

void PetWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/btn_rewrite.bmp", rename_button_size);
}

std::vector<events::GameEvent> PetWindow::build(ui_core::UiFrame& frame,
                                                const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
