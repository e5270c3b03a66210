// The monster information window (id 5900). This form holds its open flag,
// the lines it shows and the archive bitmaps it draws with; open, it takes
// its place on the screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/monster_info.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class MonsterInfoWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 5900;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {150.0F, 285.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Opens the window with the monster's information lines.
  void show(const ::kelvanor::game::monster_info::MonsterInfo& info) {
    lines = info.info_lines();
    open = true;
  }

  bool open = false;
  bool has_textures = false;
  // The lines shown, as the last `show` gave them.
  std::vector<std::string> lines;
};

}  // namespace kelvanor::ui_component::game
