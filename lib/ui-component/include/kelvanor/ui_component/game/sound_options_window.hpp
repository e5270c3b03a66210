// The sound options window ("Som"): music and effect volumes, music and
// effects on or off, stereo panning and playing while the client window is
// not focused. It edits its own copies of these six settings, loaded from
// the settings each time it is opened by key or by the menu, and returns
// every change at once as one intent carrying all six values, final when a
// slider is released or a box is ticked.
//
// Threads: main thread only. Failure: nothing fails; without its textures
// the title bar and close box take the drawn look (the body always does).
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class SoundOptionsWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2800;
  static constexpr ui_core::WidgetId kMusicSlider = 2801;
  static constexpr ui_core::WidgetId kEffectSlider = 2802;
  static constexpr ui_core::WidgetId kMusicOn = 2803;
  static constexpr ui_core::WidgetId kEffectsOn = 2804;
  static constexpr ui_core::WidgetId kClose = 2805;
  static constexpr ui_core::WidgetId kPlayUnfocused = 2806;
  static constexpr ui_core::WidgetId kStereo = 2807;
  static constexpr float kWidth = 260.0F;
  static constexpr float kHeight = 180.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Closed: nothing. Open: the window, and one apply-sound intent (257) per
  // change of this frame, in the order music slider (change, release),
  // music box, effect slider (change, release), effects box, then one for
  // the stereo and background boxes together. The close box ends the build
  // with no intent.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  // Closes the window.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  bool has_textures = false;

  bool open = false;
  float bgm_volume = 0.8F;
  float sfx_volume = 0.8F;
  bool bgm_enabled = true;
  bool sfx_enabled = true;
  bool stereo = true;
  bool play_when_unfocused = false;
};

}  // namespace kelvanor::ui_component::game
