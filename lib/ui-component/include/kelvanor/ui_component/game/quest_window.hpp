// The quest list (id 3700): the quests of the quest log under three tabs
// (active, inactive, all), a selection, "Ver" to open a quest's detail and
// a right click that switches a quest between active and inactive. The
// `ToggleQuest` key action flips its open flag.
//
// Threads: main thread only. Failure: nothing fails; without the quest
// display table rows show placeholder icons and "Missão {id}".
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

namespace quest_window {
// One untextured quad of the colour.
void fill(ui_core::UiFrame& frame, float x, float y, float w, float h, const ui_core::Color& color);
// One white quad over the whole archive image.
void textured(ui_core::UiFrame& frame, float x, float y, float w, float h, std::string_view path);
// "Missão {id}", the name of a quest without display texts.
[[nodiscard]] std::string fallback_title(std::uint32_t quest_id);

inline constexpr ui_core::Color kText = {0.0F, 0.0F, 0.0F, 1.0F};
inline constexpr ui_core::Color kListBackground = {1.0F, 1.0F, 1.0F, 1.0F};
inline constexpr ui_core::Color kSelectedRow = {0.451F, 0.62F, 0.937F, 1.0F};
inline constexpr ui_core::Color kSeparator = {0.761F, 0.761F, 0.761F, 1.0F};
inline constexpr ui_core::Color kPlaceholder = {0.808F, 0.808F, 0.808F, 1.0F};
inline constexpr ui_core::Color kTabStrip = {0.71F, 0.714F, 0.71F, 1.0F};
inline constexpr ui_core::Color kExpiry = {0.14F, 0.2F, 0.38F, 1.0F};
}  // namespace quest_window

class QuestWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3700;
  static constexpr ui_core::WidgetId kClose = 3701;
  static constexpr ui_core::WidgetId kView = 3702;
  static constexpr ui_core::WidgetId kCloseButton = 3703;
  static constexpr ui_core::WidgetId kScrollUp = 3704;
  static constexpr ui_core::WidgetId kScrollDown = 3705;
  static constexpr ui_core::WidgetId kScrollThumb = 3706;
  static constexpr ui_core::WidgetId kFirstTab = 3710;
  static constexpr ui_core::WidgetId kFirstRow = 3720;
  static constexpr std::size_t kVisibleRows = 4;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {280.0F, 200.0F}; }
  // Closed: nothing. Open: the list; 431 ("Ver") before 430 (right click).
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

  std::optional<std::uint32_t> selected;
  // Quest id and the active flag asked for by a right click this frame.
  std::optional<std::pair<std::uint32_t, std::uint8_t>> active_change;
  std::size_t first_row = 0;
  bool open = false;
  bool has_textures = false;
  std::uint8_t tab = 0;  // 0 active, 1 inactive, 2 all
};

}  // namespace kelvanor::ui_component::game
