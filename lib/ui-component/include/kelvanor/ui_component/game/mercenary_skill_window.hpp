// The mercenary's skill window (id 3100): the homunculus's skill window
// without its "+" buttons and with "Skill Point: 0" in its footer. Up to
// five skills with icon, name, level and SP cost; a press selects a row and
// arms a drag of the skill, a double click or "use" asks to use it, a
// hovered row shows the skill's tooltip. It draws nothing while closed or
// while the player has no mercenary, but keeps its open flag and its
// selection.
//
// Threads: main thread only. Failure: nothing fails; a selection past the
// end of a shorter list makes "use" do nothing.
#pragma once

#include <kelvanor/ui_component/helper/dialog_container.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class MercenarySkillWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3100;
  static constexpr ui_core::WidgetId kCloseBox = 3101;
  static constexpr ui_core::WidgetId kUseButton = 3102;
  static constexpr ui_core::WidgetId kCloseButton = 3103;
  static constexpr ui_core::WidgetId kFirstRow = 3110;  // + row, 0 to 4

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override {
    has_textures = loaded;
    container.skinned = loaded;
  }
  // The button sizes, then the tooltip box's corner sizes.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {232.0F, 221.0F}; }
  // Closed, or without a mercenary: nothing. Open: the window and the
  // intents of its rows and "use", in that order.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  helper::DialogContainer container;              // the tooltip's box
  std::size_t selected = 0;                       // the selected row, kept while closed
  ui_core::Vec2 use_button_size{42.0F, 20.0F};    // of "btn_use.bmp"
  ui_core::Vec2 close_button_size{42.0F, 20.0F};  // of "basic_interface/btn_close.bmp"
  bool has_textures = false;
  bool open = false;
};

}  // namespace kelvanor::ui_component::game
