// The chat shortcut list window: the texts of the Alt+digit slots. This
// form holds the open flag and the texts shown; the list's drawing joins it
// with the window itself.
// It lists the archive bitmaps it draws with, keeps the sizes it lays out
// with, and, open, takes its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class ShortcutListWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3600;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {230.0F, 283.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  bool has_textures = false;

  // Loads the texts the window shows, one per slot.
  void set_bindings(std::vector<std::string> commands) { bindings = std::move(commands); }

  bool open = false;
  std::vector<std::string> bindings;
};

}  // namespace kelvanor::ui_component::game
