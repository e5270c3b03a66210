// The quest detail (id 3750): one quest's picture, title, expiry time,
// summary, description and first three hunt counters. It closes itself when
// the quest leaves the quest log and returns no intents.
//
// Threads: main thread only. Failure: nothing fails; without the quest
// display table the title is "Missão {id}" and no texts are shown.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace quest_window {
// "~ yyyy/mm/dd hh:mm" of a UTC time in seconds since 1970.
[[nodiscard]] std::string expiry_text(std::uint32_t seconds);
}  // namespace quest_window

class QuestDetailWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3750;
  static constexpr ui_core::WidgetId kClose = 3751;
  static constexpr float kWrapWidth = 300.0F;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {350.0F, 375.0F}; }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& data) const override {
    (void)data;
    return open_;
  }
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    open_ = false;
    return {};
  }

  // Opens the detail of the quest; its description is wrapped again.
  void open(std::uint32_t quest) {
    quest_id = quest;
    open_ = true;
    description_lines.clear();
    cached_quest = -1;
  }

  std::vector<std::string> description_lines;  // of `cached_quest`
  std::optional<std::uint32_t> quest_id;       // the quest shown
  std::int64_t cached_quest = -1;              // -1: none
  bool open_ = false;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
