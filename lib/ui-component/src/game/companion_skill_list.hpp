// The body the homunculus's and the mercenary's skill windows share: the
// same 232 x 221 window of five skill rows, told apart by their widget ids,
// their title and whether they offer "+" buttons and skill points.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window_data.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::game::skill {
struct SkillData;
}  // namespace kelvanor::game::skill

namespace kelvanor::ui_component::game::companion_skill_list {

// What tells the two windows apart.
struct Layout {
  ui_core::WidgetId window = 0;
  ui_core::WidgetId close_box = 0;
  ui_core::WidgetId use_button = 0;
  ui_core::WidgetId close_button = 0;
  ui_core::WidgetId first_row = 0;
  ui_core::WidgetId first_skill_up = 0;  // unused without skill points
  std::string_view title;
  std::uint8_t companion_kind = 0;  // 0 homunculus, 1 mercenary
};

// The window's state and sizes, borrowed for one build.
struct State {
  helper::DialogContainer& container;
  std::size_t& selected;
  bool& open;
  ui_core::Vec2 use_button_size;
  ui_core::Vec2 close_button_size;
  ui_core::Vec2 skill_up_size;
  bool textured = false;
};

// Draws the open window over the companion's skills; `skill_points` is the
// homunculus's free points (none for the mercenary: no "+", the footer reads
// "Skill Point: 0"). The intents, in building order.
[[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
    ui_core::UiFrame& frame, const WindowData& data, const Layout& layout, State state,
    std::span<const ::kelvanor::game::skill::SkillData> skills,
    std::optional<std::int16_t> skill_points);

// The paths of the buttons and title box both windows draw.
[[nodiscard]] std::span<const std::string_view> use_faces();
[[nodiscard]] std::span<const std::string_view> close_faces();
[[nodiscard]] std::span<const std::string_view> skill_up_faces();

}  // namespace kelvanor::ui_component::game::companion_skill_list
