// The Escape menu of the game screen: a centred column of buttons leading to
// the settings windows, back to character selection or out of the game,
// and, in death mode, to the save point or a resurrection. Leaving the game
// or the character is asked again ("Tem certeza?") through the menu's own
// confirmation. The client shows and hides it (Escape, the toggle intent,
// death, resurrection, map entry); the menu hides itself on the entries that
// leave it. While shown it claims the whole screen for the pointer (id 510).
//
// Threads: main thread only. Failure: nothing fails; missing bitmaps only
// change the order of the entries.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

// The menu's entries.
enum class MenuButton : std::uint8_t {
  Continue = 0,
  Graphics = 1,
  Sound = 2,
  ShortcutList = 3,
  KeyBindings = 4,
  CharacterSelect = 5,
  Quit = 6,
  SavePoint = 7,
  Resurrect = 8,
};

namespace system_menu_id {
inline constexpr ui_core::WidgetId kScreenClaim = 510;
inline constexpr ui_core::WidgetId kWindow = 511;
}  // namespace system_menu_id

class SystemMenu final : public InGameWindow {
 public:
  // What the menu asks before leaving.
  static constexpr std::uint8_t kNoQuestion = 0;
  static constexpr std::uint8_t kAskCharacterSelect = 1;
  static constexpr std::uint8_t kAskQuit = 2;

  // The title bar, the menu's own button pictures, then the confirmation's
  // box and buttons; the menu draws none of them, they decide its look
  // flag only.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The confirmation's button and box sizes, each when found; then the
  // confirmation takes the textured look.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // The entries shown, top first.
  [[nodiscard]] std::vector<MenuButton> entries() const;
  // Draws the shown menu, or its question, and returns this frame's intents.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override {
    (void)data;
    return build(frame);
  }
  // Escape on the shown menu outside death mode: ends the question, else
  // hides the menu. Never an intent.
  void on_escape();
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    on_escape();
    return {};
  }
  // Drops the question unanswered, and the menu that asked it with it; the
  // menu of the dead stays while the player is dead.
  void drop_question();
  // Whether "Tem certeza?" waits for an answer.
  [[nodiscard]] bool asks() const { return confirmation_state != kNoQuestion; }
  // Shows the menu (death mode set together), or hides it and leaves death
  // mode.
  void show_death_mode() { visible = death_mode = true; }
  void leave_death_mode() { visible = death_mode = false; }

  ConfirmDialog confirmation;
  // The answer of the confirmation, written by the callback it holds.
  std::shared_ptr<std::optional<ConfirmResult>> result =
      std::make_shared<std::optional<ConfirmResult>>();
  bool visible = false;
  bool death_mode = false;
  // Whether death mode offers to come back to life with a token.
  bool resurrection_offered = false;
  bool has_textures = false;
  std::uint8_t confirmation_state = kNoQuestion;

 private:
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_list(ui_core::UiFrame& frame);
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build_question(
      ui_core::UiFrame& frame);
};

}  // namespace kelvanor::ui_component::game
