// The key binding window ("Configuração de atalhos"): rebinds the key
// interface actions (tab "Interface") and gives emotes their keys (tab
// "Emoções", the rows of the emotion table). It works on copies of the two
// maps: a click on a row's key cell starts a capture, the client core hands
// the next chord the player presses to `capture_key`, which refuses
// reserved and conflicting chords with a message. "ok" marks the copies
// dirty and closes; the client core takes them with `take_dirty_bindings`
// and saves them. Every other way out drops the edits. `build` returns no
// intents.
//
// Threads: main thread only. Failure: nothing fails; a refused chord leaves
// a message and the capture running.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/models/enums/key_action.hpp>

namespace kelvanor::ui_component::game {

namespace hotkey_config_window {

// A row of the emotion tab: the emotion number it binds.
struct EmotionRow {
  std::uint8_t emotion = 0;
  friend bool operator==(const EmotionRow&, const EmotionRow&) = default;
};
// What a row binds: an interface action or an emotion.
using RowTarget = std::variant<::kelvanor::game::keybinding::HotkeyAction, EmotionRow>;

// One row as the window shows it, rebuilt every frame from the copies.
struct Row {
  std::string label;
  std::optional<::kelvanor::game::keybinding::KeyChord> chord;
  RowTarget target;
};

inline constexpr std::size_t kRowsPerPage = 36;

// "/" and the emotion's chat word when the emotion table has a row for the
// number, else "emoção {number}".
[[nodiscard]] std::string emote_label(std::uint8_t emotion);
// The label of an interface action's row ("Inventory", "Skills", ...).
[[nodiscard]] std::string_view action_label(::kelvanor::game::keybinding::HotkeyAction action);

}  // namespace hotkey_config_window

class HotkeyConfigWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4300;
  static constexpr ui_core::WidgetId kClose = 4301;
  static constexpr ui_core::WidgetId kOk = 4302;
  static constexpr ui_core::WidgetId kCancel = 4303;
  static constexpr ui_core::WidgetId kReset = 4304;
  static constexpr ui_core::WidgetId kInterfaceTab = 4305;
  static constexpr ui_core::WidgetId kEmotionTab = 4306;
  static constexpr ui_core::WidgetId kPageBack = 4308;
  static constexpr ui_core::WidgetId kPageForward = 4309;
  static constexpr ui_core::WidgetId kShut = 4310;
  static constexpr ui_core::WidgetId kCell0 = 4350;
  static constexpr std::uint8_t kInterfaceTabIndex = 0;
  static constexpr std::uint8_t kEmotionTabIndex = 1;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The footer buttons take the sizes of the ok and reset bitmaps.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {380.0F, 451.0F}; }
  // Closed: nothing. Open: the window; never an intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  // Escape is the capture's while one runs.
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open && !capturing;
  }
  // Closes the window, dropping the edits.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    close();
    return {};
  }

  bool has_textures = false;

  // Loads the bindings the window edits: page 0, no capture, no message;
  // the tab and the dirty flag stay.
  void set_bindings(const ::kelvanor::game::keybinding::KeyBindings& keys,
                    const ::kelvanor::game::keybinding::EmotionKeys& emotions);
  // Opens or closes; closing ends the capture and clears the message.
  void toggle();
  // Closes without applying.
  void close();
  // Whether a row waits for a chord.
  [[nodiscard]] bool is_capturing() const { return capturing.has_value(); }
  // Ends a running capture, the message left as it is (Escape during one).
  void cancel_capture() { capturing.reset(); }
  // One chord pressed during a capture: reserved for the row's kind →
  // "Tecla reservada"; bound to another row of the same map → "Já atribuída
  // a {label}"; both keep the capture running. Otherwise stored for the
  // row, ending the capture. Without a capture nothing happens.
  void capture_key(::kelvanor::game::keybinding::KeyChord chord);
  // The copies once after "ok", else none.
  [[nodiscard]] std::optional<std::pair<::kelvanor::game::keybinding::KeyBindings,
                                        ::kelvanor::game::keybinding::EmotionKeys>>
  take_dirty_bindings();
  // The rows of the selected tab, all pages.
  [[nodiscard]] std::vector<hotkey_config_window::Row> rows() const;
  // The number of pages of the selected tab, at least 1.
  [[nodiscard]] std::size_t page_count() const;

  bool open = false;
  ::kelvanor::game::keybinding::KeyBindings bindings =
      ::kelvanor::game::keybinding::KeyBindings::defaults();
  ::kelvanor::game::keybinding::EmotionKeys emotion_bindings;
  std::optional<std::string> message;
  std::size_t page = 0;
  std::uint8_t tab = kInterfaceTabIndex;
  std::optional<hotkey_config_window::RowTarget> capturing;
  bool dirty = false;
  ui_core::Vec2 ok_button_size{42.0F, 20.0F};
  ui_core::Vec2 reset_button_size{42.0F, 20.0F};
};

}  // namespace kelvanor::ui_component::game
