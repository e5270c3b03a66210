// The window traits: `Window`, what the texture preloading asks of every
// window (its look flag, its bitmap sizes and its size), and `InGameWindow`,
// what the in-game assembly, the Escape handling and the keyboard
// ownership query ask of the windows of the game screen. Beside the traits
// every window type offers, as static members:
//   `grf_texture_paths()`: the archive bitmaps it draws with, in order
//     (`std::span<const std::string_view>`), loaded once before first use;
//   `kTextureSizeStep`: whether it takes its bitmap sizes through
//     `set_texture_sizes` once those bitmaps are loaded.
// A window owns its look flag: it draws the archive bitmaps only while the
// flag is set, and the texture-less look otherwise.
//
// Threads: main thread only. Failure: nothing fails; a closed window draws
// nothing and returns no intents.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstddef>
#include <vector>

namespace kelvanor::ui_component {

// An empty text field taking at most `max_len` bytes.
[[nodiscard]] inline ui_core::TextInput text_field(std::size_t max_len, bool masked = false,
                                                   bool digits_only = false) {
  ui_core::TextInput input;
  input.max_len = max_len;
  input.masked = masked;
  input.digits_only = digits_only;
  return input;
}

class Window {
 public:
  Window() = default;
  Window(const Window&) = default;
  Window(Window&&) = default;
  Window& operator=(const Window&) = default;
  Window& operator=(Window&&) = default;
  virtual ~Window() = default;

  // Whether every bitmap of the type's texture list was loaded.
  [[nodiscard]] virtual bool has_grf_textures() const = 0;
  virtual void set_has_grf_textures(bool loaded) = 0;
  // Reads the sizes of the window's bitmaps; called only after all of them
  // loaded. By default the window takes none.
  virtual void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) { (void)lookup; }
  // Width and height; (0, 0) by default, for windows that size themselves
  // as they build.
  [[nodiscard]] virtual ui_core::Vec2 window_size() const { return {}; }
};

class InGameWindow : public Window {
 public:
  // Declares the window's modal ids for this frame; by default none.
  virtual void setup_modal(ui_core::UiFrame& frame) { (void)frame; }
  // Draws the window and returns the intents of this frame, in order.
  [[nodiscard]] virtual std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) = 0;
  // Whether Escape, reaching this window, closes something of it; by
  // default no.
  [[nodiscard]] virtual bool wants_escape(const WindowData& data) const {
    (void)data;
    return false;
  }
  // Handles the Escape it wanted; the intents it gives.
  [[nodiscard]] virtual std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) = 0;
  // Whether the window takes the keyboard from the game this frame; by
  // default no.
  [[nodiscard]] virtual bool owns_keyboard(const WindowData& data) const {
    (void)data;
    return false;
  }
};

}  // namespace kelvanor::ui_component
