// The key configuration window. This form holds what the keyboard handling
// reads and writes while the window waits for a key: whether it waits, and
// the chords it was handed (in order) for the binding it waits for; and the
// key and emotion bindings it was loaded with.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <kelvanor/game/keybinding.hpp>

namespace kelvanor::ui_component::game {

class HotkeyConfigWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4300;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {380.0F, 451.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool has_textures = false;

  enum class Capture : std::uint8_t { Idle, WaitingForKey };

  // Assigns the chord to the binding the window waits for, and stops
  // waiting.
  void capture_key(::kelvanor::game::keybinding::KeyChord chord) {
    captured.push_back(std::move(chord));
    capture = Capture::Idle;
  }

  // Loads the key and emotion bindings the window edits.
  void set_bindings(::kelvanor::game::keybinding::KeyBindings keys,
                    ::kelvanor::game::keybinding::EmotionKeys emotions) {
    bindings = std::move(keys);
    emotion_bindings = std::move(emotions);
  }
  void toggle() { open = !open; }

  bool open = false;
  ::kelvanor::game::keybinding::KeyBindings bindings;
  ::kelvanor::game::keybinding::EmotionKeys emotion_bindings;
  Capture capture = Capture::Idle;
  std::vector<::kelvanor::game::keybinding::KeyChord> captured;
};

}  // namespace kelvanor::ui_component::game
