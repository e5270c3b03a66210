// The party settings window (id 3300). This form holds its open flag, mode, editable flag, the
// party options it shows and its scroll position, the starting values it lays out with, and the
// archive bitmaps it draws with; open, it takes its place on the screen and
// draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class PartyHelperWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3300;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Opens in a mode with the party's three options; `can_edit` lets the
  // player change them. The list starts at the top.
  void open_with(std::uint8_t shown_mode, bool can_edit, std::uint8_t exp, std::uint8_t pickup,
                 std::uint8_t division) {
    open = true;
    mode = shown_mode;
    editable = can_edit;
    exp_option = exp;
    pickup_option = pickup;
    division_option = division;
    scroll = 0.0F;
  }

  bool open = false;
  std::uint8_t mode = 0;
  bool editable = false;
  std::uint8_t exp_option = 0;
  std::uint8_t pickup_option = 0;
  std::uint8_t division_option = 0;
  float scroll = 0.0F;
  ui_core::TextInput name = text_field(24);  // "Party Name:" (3302)
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
