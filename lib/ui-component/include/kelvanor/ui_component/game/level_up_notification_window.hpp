// The level-up notice: after the character gains a level, a small icon in
// a bottom corner of the screen, the job level's on the left and the base
// level's on the right. A click hides the icon and reports which one it
// was, so that the window where the new points are spent can open. The
// event handling sets the pending flags; the in-game assembly builds the
// notice every frame after the other windows.
//
// Threads: main thread only. Failure: nothing fails; the icons name their
// bitmaps whether or not they loaded.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvanor::ui_component::game {

class LevelUpNotificationWindow final : public Window {
 public:
  static constexpr ui_core::WidgetId kBaseIcon = 2711;
  static constexpr ui_core::WidgetId kJobIcon = 2712;
  // What `build` answers.
  static constexpr std::uint8_t kNothing = 0;
  static constexpr std::uint8_t kBaseClicked = 1;  // the status window opens
  static constexpr std::uint8_t kJobClicked = 2;   // the skill list opens

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Draws the pending icons on the bottom row of the screen, the job's at
  // the left edge and the base's at the right; the icon pressed this frame
  // is cleared and answered (base 1, job 2, else 0).
  [[nodiscard]] std::uint8_t build(ui_core::UiFrame& frame);
  // One icon over `rect` in a pop-up layer, so that it takes the pointer
  // from the windows under it; whether it was pressed this frame.
  bool icon(ui_core::UiFrame& frame, ui_core::WidgetId id, const ui_core::Rect& rect);

  ui_core::Vec2 icon_size{52.0F, 20.0F};  // of "basic_interface/lv_up_off.bmp"
  bool has_textures = false;
  bool base_pending = false;
  bool job_pending = false;
};

}  // namespace kelvanor::ui_component::game
