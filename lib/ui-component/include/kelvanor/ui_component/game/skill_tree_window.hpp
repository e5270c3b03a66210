// The skill tree window: the learned skills, seven rows at a time with a
// scrollbar, each with its icon, name, level and SP cost. A "+" raises a
// skill with a skill point, the "<" and ">" boxes choose the level a skill
// is used at (where the use-level table lets the player choose), a double
// click uses a skill, a press and move drags it (kind 1200, the numeric
// skill id) to the hotkey bar, and hovering a row shows its type, SP cost
// and description in a framed tooltip above every window. Shown while
// `open`, the flag the key actions toggle and the saved layout restores and
// captures (window 1200); its two close buttons and Escape clear it.
//
// Threads: main thread only. Failure: nothing fails; a missing table only
// shows less (constant names, no level choice, no description), a missing
// bitmap keeps its starting size or the drawn look.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::models::enums {
class SkillTargetType;
}  // namespace kelvanor::models::enums

namespace kelvanor::ui_component::game {

namespace skill_tree_window {
// The type name a tooltip shows for a target type ("Passiva", "Alvo" ...).
[[nodiscard]] std::string_view target_type_name(::kelvanor::models::enums::SkillTargetType type);
}  // namespace skill_tree_window

class SkillTreeWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1200;
  static constexpr ui_core::WidgetId kCloseBox = 1201;
  static constexpr ui_core::WidgetId kScrollUp = 1203;
  static constexpr ui_core::WidgetId kScrollDown = 1204;
  static constexpr ui_core::WidgetId kScrollTrack = 1205;
  static constexpr ui_core::WidgetId kFooterClose = 1206;
  // Per visible row i (0 to 6): the row, its lower and higher level boxes
  // and its level-up button.
  static constexpr ui_core::WidgetId kFirstRow = 1120;
  static constexpr ui_core::WidgetId kFirstLowerBox = 1130;
  static constexpr ui_core::WidgetId kFirstHigherBox = 1140;
  static constexpr ui_core::WidgetId kFirstLevelUp = 1160;
  static constexpr std::size_t kVisibleRows = 7;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  // The tooltip's frame takes the same look.
  void set_has_grf_textures(bool loaded) override {
    has_textures = loaded;
    tooltip_frame.skinned = loaded;
  }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {270.0F, 296.0F}; }
  // Closed: nothing. Open: the window, and per visible row at most one
  // level-up request (216) and one use (221), in row order. The level
  // boxes change the chosen use levels in the window data's skill list.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window; no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  helper::DialogContainer tooltip_frame;
  std::size_t scroll_row = 0;                 // the first visible entry of the skill list
  ui_core::Vec2 close_size{42.0F, 20.0F};     // of "btn_close.bmp"
  ui_core::Vec2 level_up_size{16.0F, 16.0F};  // of "basic_interface/skill_up_a.bmp"
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
