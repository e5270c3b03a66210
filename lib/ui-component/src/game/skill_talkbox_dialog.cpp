#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

std::span<const std::string_view> SkillTalkboxDialog::grf_texture_paths() { return {}; }

}  // namespace kelvanor::ui_component::game
