// The homunculus window: the homunculus's name (with a rename field until
// the name has been changed once), level, combat values, HP and SP gauges,
// experience, hunger, intimacy and accessory, with the rename, delete,
// skill window and feed commands, which it returns as intents. Its gauge
// rows are drawn by the two helpers below, which the mercenary window
// shares. It draws nothing while closed or while the player has no
// homunculus, but keeps its open flag, so Escape still closes it.
//
// Threads: main thread only. Failure: nothing fails; an accessory without
// an icon name reads "Unequipped".
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace homun_window {

// One labelled gauge row of the homunculus window, at fixed offsets from
// (x, y): the label (texture-less look only) at (x + 100, y + 10), an
// 85 x 9 gauge at (x + 117, y) turning red below a quarter when `warn_low`,
// and "current / maximum" at (x + 218, y + 7).
void gauge_row(ui_core::UiFrame& frame, float x, float y, std::string_view label,
               std::uint32_t current, std::uint32_t maximum, bool warn_low, float cap_width,
               const ui_core::Color& text_color, bool textured);
// One labelled gauge row `width` wide: the label at (x, y + 9), the gauge
// 11 high from x + 22, "current / maximum" centred over it. The top of the
// next row (y + 14).
float bar(ui_core::UiFrame& frame, float x, float y, float width, std::string_view label,
          std::uint32_t current, std::uint32_t maximum, bool never_warn, float cap_width,
          const ui_core::Color& text_color, bool textured);
// The attack speed shown for the server's attack delay: (2000 − delay) / 10,
// the difference wrapped to 16 bits and the quotient truncated toward zero.
[[nodiscard]] std::int16_t shown_aspd(std::int16_t attack_delay);
// The homunculus's word for its intimacy, from "Hate with passion" (3 or
// less) to "Loyal" (911 to 1000); above 1000 "Unknown".
[[nodiscard]] std::string_view intimacy_word(std::int16_t intimacy);

}  // namespace homun_window

class HomunWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2900;
  static constexpr ui_core::WidgetId kCloseBox = 2901;
  static constexpr ui_core::WidgetId kFeedButton = 2902;
  static constexpr ui_core::WidgetId kDeleteButton = 2903;
  static constexpr ui_core::WidgetId kNameField = 2905;
  static constexpr ui_core::WidgetId kRenameButton = 2906;
  static constexpr ui_core::WidgetId kSkillButton = 2907;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 180.0F}; }
  // Closed, or without a homunculus: nothing. Open: the window and the
  // intents of its rename, delete, skill and feed buttons, in that order.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open;
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open = false;
    return {};
  }

  ui_core::TextInput name_input = text_field(23);  // the name field (2905)
  float gauge_cap_width = 4.0F;                    // of "basic_interface/gzeblue_left.bmp"
  // Of "basic_interface/homuninfo_bg.bmp"; no width: no background image.
  ui_core::Vec2 background_size;
  ui_core::Vec2 rename_button_size{40.0F, 16.0F};  // of "btn_rewrite.bmp"
  ui_core::Vec2 delete_button_size{42.0F, 20.0F};  // of "btn_del.bmp"
  ui_core::Vec2 skill_button_size{42.0F, 20.0F};   // of "btn_skill.bmp"
  ui_core::Vec2 feed_button_size{42.0F, 20.0F};    // of "btn_feed.bmp"
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
