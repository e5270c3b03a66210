#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/titled_body.hpp"
#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kSoundBoxOff = KELVANOR_UI "checkbox_0.bmp";
constexpr std::string_view kSoundBoxOn = KELVANOR_UI "checkbox_1.bmp";
constexpr std::array<std::string_view, 5> kSoundOptionsWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp", KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",  KELVANOR_UI "basic_interface/sys_close_off.bmp",
    KELVANOR_UI "basic_interface/sys_close_on.bmp",
};
#undef KELVANOR_UI

constexpr ui_core::Color kSoundText = {0.0F, 0.0F, 0.0F, 1.0F};

}  // namespace

std::span<const std::string_view> SoundOptionsWindow::grf_texture_paths() {
  return kSoundOptionsWindowPaths;
}

std::vector<events::GameEvent> SoundOptionsWindow::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  std::vector<events::GameEvent> out;
  if (!open) return out;
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect =
      place_centred_window(frame, kId, kWidth, kHeight, titled_body::kTitleHeight);
  if (titled_body::draw(frame, rect, "Som", kClose, has_textures)) {
    open = false;
    return out;
  }
  const float x = rect.x;
  const float y = rect.y;

  const auto box = [&](ui_core::WidgetId id, float bx, float by, bool& value) {
    return frame.checkbox(id, {x + bx, y + by, 12, 12}, value, kSoundBoxOff, kSoundBoxOn).clicked;
  };
  frame.text(x + 12, y + 46, "BGM", kSoundText);
  const auto music = frame.slider(kMusicSlider, {x + 60, y + 32, 150, 18}, bgm_volume, 0.0F, 1.0F);
  const bool music_box = box(kMusicOn, 218, 35, bgm_enabled);
  frame.text(x + 234, y + 46, "Ligado", kSoundText);

  frame.text(x + 12, y + 86, "SFX", kSoundText);
  const auto effect =
      frame.slider(kEffectSlider, {x + 60, y + 72, 150, 18}, sfx_volume, 0.0F, 1.0F);
  const bool effects_box = box(kEffectsOn, 218, 75, sfx_enabled);
  frame.text(x + 234, y + 86, "Ligado", kSoundText);

  const bool stereo_box = box(kStereo, 12, 115, stereo);
  frame.text(x + 30, y + 126, "Estereo", kSoundText);
  const bool unfocused_box = box(kPlayUnfocused, 12, 139, play_when_unfocused);
  frame.text(x + 30, y + 150, "Tocar em segundo plano", kSoundText);

  // Every intent carries the values as the frame leaves them.
  const auto apply = [&](bool final_change) {
    out.push_back(events::GameEvent::make(
        events::ApplySoundSettings{bgm_volume, sfx_volume, bgm_enabled, sfx_enabled, stereo,
                                   play_when_unfocused, final_change}));
  };
  if (music.changed) apply(false);
  if (music.released) apply(true);
  if (music_box) apply(true);
  if (effect.changed) apply(false);
  if (effect.released) apply(true);
  if (effects_box) apply(true);
  if (stereo_box || unfocused_box) apply(true);
  return out;
}

}  // namespace kelvanor::ui_component::game
