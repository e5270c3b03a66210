// The monster information window (id 5900): the lines the server's
// information about a monster gives, each with its colour codes, in a
// window sized once to them after each `show` (at least 150 wide, 14 pixels
// a line); its close box and Escape close it. It returns no intents.
//
// Threads: main thread only. Failure: nothing fails; a monster without lines
// shows the bare 150 x 33 window.
#pragma once

#include <kelvanor/game/monster_info.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class MonsterInfoWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 5900;
  static constexpr ui_core::WidgetId kCloseBox = 5901;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The measured size; (150, 285) until the first drawing after `show`.
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return measured ? size : ui_core::Vec2{150.0F, 285.0F};
  }
  // Closed: nothing. Open: the window; never an intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return info.has_value();
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    close();
    return {};
  }

  // Opens the window, or keeps it open, with this monster's lines; the size
  // is measured again at the next drawing.
  void show(const ::kelvanor::game::monster_info::MonsterInfo& shown) {
    lines = shown.info_lines();
    info = shown;
    measured = false;
  }
  void close() {
    info.reset();
    lines.clear();
    measured = false;
  }
  [[nodiscard]] bool is_open() const { return info.has_value(); }

  // The lines shown, as the last `show` gave them.
  std::vector<std::string> lines;
  // The monster shown; none while closed.
  std::optional<::kelvanor::game::monster_info::MonsterInfo> info;
  bool measured = false;  // `size` belongs to the lines shown
  ui_core::Vec2 size;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
