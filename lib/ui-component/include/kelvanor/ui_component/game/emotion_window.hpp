// The emoticon window (id 3500): a palette of the 64 emotions the character
// can show over its head. A left press on an icon asks to play that emotion
// (93); hovering one shows its chat command. The icons are the renderer's
// "@emo/" textures; the window only asks for their sizes and names them.
//
// Threads: main thread only. Failure: nothing fails; an icon of unknown size
// is drawn 26 × 26.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace emotion_window_id {
inline constexpr ui_core::WidgetId kWindow = 3500;
inline constexpr ui_core::WidgetId kClose = 3501;
inline constexpr ui_core::WidgetId kCell0 = 3510;  // + the table position
}  // namespace emotion_window_id

class EmotionWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = emotion_window_id::kWindow;
  static constexpr std::size_t kIcons = 64;
  static constexpr ui_core::Vec2 kSize{208.0F, 385.0F};

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;
  // The texture key of an emotion icon: "@emo/" and the sprite action.
  [[nodiscard]] static std::string icon_key(std::uint32_t action);

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The size of each table row's icon, by position; none when unknown.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return kSize; }
  // Closed: nothing. Open: the grid, and 93 for a pressed icon.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& /*data*/) override {
    open = false;
    return {};
  }

  std::array<std::optional<ui_core::Vec2>, kIcons> icon_sizes{};
  bool has_textures = false;

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
