#include <kelvanor/ui_component/game/card_insert_dialog.hpp>

namespace kelvanor::ui_component::game {

std::span<const std::string_view> CardInsertDialog::grf_texture_paths() { return {}; }

}  // namespace kelvanor::ui_component::game
