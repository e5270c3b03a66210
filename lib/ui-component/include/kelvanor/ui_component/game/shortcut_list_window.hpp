// The chat shortcut list window: ten rows, "Alt + 1" to "Alt + 9" and
// "Alt + 0", each with a text field holding the text the client runs on
// the chat line for that key. Every edit is reported at once with all ten
// texts, so that the client stores them; a button shows or hides the
// emotion window.
//
// Threads: main thread only. Failure: nothing fails; a stored text longer
// than a field takes is kept whole, and no more can be typed into it.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class ShortcutListWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3600;
  static constexpr ui_core::WidgetId kCloseId = 3601;
  static constexpr ui_core::WidgetId kEmotionButtonId = 3602;
  static constexpr ui_core::WidgetId kFirstFieldId = 3610;  // + row
  static constexpr std::size_t kRows = 10;
  static constexpr std::size_t kFieldBytes = 23;

  ShortcutListWindow();

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The emotion button's size from "btn_view.bmp", when found.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {230.0F, 283.0F}; }
  // Closed: nothing. Open: the window, then `ToggleEmotion` for a click on
  // the button and `SetShortcutCommands` with the ten texts when they differ
  // from `saved_texts` (which then take them).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  // Loads the stored texts into the fields (missing ones empty, any past
  // the tenth ignored), each caret at its end, and takes them as
  // `saved_texts`, so that opening never reports a change.
  void set_bindings(const std::vector<std::string>& commands);

  // The key a row stands for: "Alt + 1" for row 0 … "Alt + 0" for row 9.
  [[nodiscard]] static std::string key_label(std::size_t row);

  std::array<ui_core::TextInput, kRows> entries;
  // The ten texts as last reported or loaded.
  std::vector<std::string> saved_texts;
  ui_core::Vec2 view_size{42.0F, 20.0F};
  bool has_textures = false;
  bool open = false;
};

}  // namespace kelvanor::ui_component::game
