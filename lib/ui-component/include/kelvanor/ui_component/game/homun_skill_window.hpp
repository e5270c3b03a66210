// The homunculus's skill window (id 2910): up to five of its skills with
// icon, name, level and SP cost; a press selects a row and arms a drag of
// the skill, a double click or "use" asks to use it, the "+" of a raisable
// skill asks to raise it while the homunculus has skill points, and a
// hovered row shows the skill's tooltip. It draws nothing while closed or
// while the player has no homunculus, but keeps its open flag and its
// selection. The tooltip painter below is shared with the mercenary's skill
// window.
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

namespace kelvanor::game::data_table {
struct DataTables;
}  // namespace kelvanor::game::data_table
namespace kelvanor::game::skill {
struct SkillData;
}  // namespace kelvanor::game::skill

namespace kelvanor::ui_component::game {

namespace homun_skill_window {

// The tooltip of a companion's skill with its top-left corner at (x, y), on
// the frame's overlay list: the display name, "Type: …", "Lv: …", "SP Cost:
// …" when the cost is above 0 and the description lines, wrapped at 220
// pixels keeping colour codes, in the container's box sized to the widest
// line without its codes plus 16 and the lines' height plus 16; text black
// on the skinned box, white on the dark one.
void draw_companion_skill_tooltip(ui_core::UiFrame& frame, const helper::DialogContainer& container,
                                  const ::kelvanor::game::data_table::DataTables& tables,
                                  const ::kelvanor::game::skill::SkillData& skill, float x,
                                  float y);

}  // namespace homun_skill_window

class HomunSkillWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2910;
  static constexpr ui_core::WidgetId kCloseBox = 2911;
  static constexpr ui_core::WidgetId kUseButton = 2912;
  static constexpr ui_core::WidgetId kCloseButton = 2913;
  static constexpr ui_core::WidgetId kFirstRow = 2920;      // + row, 0 to 4
  static constexpr ui_core::WidgetId kFirstSkillUp = 2930;  // + row, 0 to 4

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override {
    has_textures = loaded;
    container.skinned = loaded;
  }
  // The button sizes, then the tooltip box's corner sizes.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  // The size it draws at, as the mercenary's skill window reports it.
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {232.0F, 221.0F}; }
  // Closed, or without a homunculus: nothing. Open: the window and the
  // intents of its rows, "+" buttons and "use", in that order.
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
  ui_core::Vec2 skill_up_size{16.0F, 16.0F};      // of "basic_interface/skill_up_a.bmp"
  bool has_textures = false;
  bool open = false;
};

}  // namespace kelvanor::ui_component::game
