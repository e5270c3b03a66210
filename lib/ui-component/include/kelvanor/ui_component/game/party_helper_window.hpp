// The party prompt window (id 3300): one small window serving four prompts
// of the party and friends window, chosen by its mode: 0 create a party
// (name and item rules), 1 invite a player, 2 the party's sharing rules,
// 3 add a friend. OK returns the mode's intent (none for a blank name) and
// closes the window; Cancel and the close box close it silently. While not
// `editable` the option radios show the rules greyed and ignore clicks.
// The window reads no game state: the client fills it when it opens it.
//
// Threads: main thread only. Failure: nothing fails; an unknown mode shows
// an empty prompt that OK closes.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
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
  // Closed: nothing. Open: the prompt of the mode, and OK's intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& /*data*/) override {
    open = false;
    return {};
  }

  // Opens in a mode with an empty name and the party's three options (the
  // EXP rule as its byte); `can_edit` lets the player change them.
  void open_with(std::uint8_t shown_mode, bool can_edit, std::uint8_t exp, std::uint8_t pickup,
                 std::uint8_t division) {
    open = true;
    mode = shown_mode;
    editable = can_edit;
    exp_share = exp != 0;
    item_pickup = pickup;
    item_share = division;
    name.text.clear();
    name.cursor = 0;
    name.selection_anchor.reset();
  }

  // One option line: the radio mark at (x, y), chosen while `current` is
  // `value`, the label beside it (grey while disabled) and a 110 x 16 hit
  // area whose click, while enabled, sets `current` to `value`.
  static void radio_row(ui_core::UiFrame& frame, ui_core::WidgetId id, float x, float y,
                        std::string_view label, std::uint8_t value, std::uint8_t& current,
                        bool enabled, bool textured, const ui_core::Color& text_color);

  bool open = false;
  std::uint8_t mode = 0;
  bool editable = true;
  bool exp_share = false;                    // false "Each Take", true "Even Share"
  std::uint8_t item_pickup = 0;              // 0 "Each Take", 1 "Party Share"
  std::uint8_t item_share = 0;               // 0 "Individual", 1 "Shared"
  ui_core::TextInput name = text_field(24);  // party or player name (3302)
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
