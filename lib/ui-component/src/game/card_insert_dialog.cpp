#include <kelvanor/ui_component/game/card_insert_dialog.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

std::span<const std::string_view> CardInsertDialog::grf_texture_paths() { return {}; }

}  // namespace kelvanor::ui_component::game
