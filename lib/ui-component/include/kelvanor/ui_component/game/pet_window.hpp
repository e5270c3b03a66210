// The pet window: the pet's illustration, name (with a rename field until
// the name has been changed once), level, hunger, intimacy and accessory,
// and the pet commands in a dropdown, which it returns as intents. It draws
// while open whether or not a pet is out (the empty pet reads level 0).
//
// Threads: main thread only. Failure: nothing fails; without textures no
// illustration is drawn.
#pragma once

#include <kelvanor/ui_component/helper/dropdown.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace pet_window {

// One command of the dropdown: its label and the command byte it sends.
struct PetCommandEntry {
  std::string_view label;
  std::uint8_t command = 0;
};
// The dropdown's commands in order; the first, feeding, is confirmed by
// the player before it is sent.
inline constexpr std::array<PetCommandEntry, 4> kCommands = {{
    {"Feed Pet", 1},
    {"Performance", 2},
    {"Return to Egg Shell", 3},
    {"Unequip Accessory", 4},
}};

// The pet's hunger in words: "Very Hungry" below 10 up to "Stuffed" from 90.
[[nodiscard]] std::string_view hunger_word(std::int16_t hunger);
// The pet's intimacy in words: "Awkward" below 100 up to "Loyal" from 900.
[[nodiscard]] std::string_view intimacy_word(std::int16_t intimacy);

}  // namespace pet_window

class PetWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4000;
  static constexpr ui_core::WidgetId kCloseBox = 4001;
  static constexpr ui_core::WidgetId kNameField = 4002;
  static constexpr ui_core::WidgetId kRenameButton = 4003;
  static constexpr ui_core::WidgetId kCommandBox = 4004;
  static constexpr ui_core::WidgetId kFirstCommandLine = 4010;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 160.0F}; }
  // Closed: nothing. Open: the window and the intents of its rename button
  // and command list, in that order.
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

  ui_core::TextInput name_input = text_field(23);  // the name field (4002)
  ui_core::Vec2 rename_button_size{42.0F, 20.0F};  // of "btn_rewrite.bmp"
  helper::Dropdown command_dropdown;
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
