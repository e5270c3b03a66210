// The level-up icons. This form holds its open flag and the starting values it lays out with, and
// the archive bitmaps it draws with; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvanor::ui_component::game {

class LevelUpNotificationWindow final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // What the player clicked this frame: 1 the status window, 2 the skill
  // list, 0 nothing. Draws nothing yet, so always 0.
  [[nodiscard]] std::uint8_t build(ui_core::UiFrame& frame, const WindowData& data) {
    (void)frame;
    (void)data;
    return 0;
  }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  bool open = false;
  ui_core::Vec2 icon_size{52.0F, 20.0F};  // of "basic_interface/lv_up_off.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
