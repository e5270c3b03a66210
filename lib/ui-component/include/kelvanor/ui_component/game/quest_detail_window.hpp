// The quest detail window (id 3750). This form holds its open flag, the
// quest it shows, and the archive bitmaps it draws with; open, it takes its place on the screen and
// draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class QuestDetailWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3750;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = false;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {350.0F, 375.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Opens the detail of the quest.
  void open(std::uint32_t quest) {
    quest_id = quest;
    open_ = true;
  }

  std::optional<std::uint32_t> quest_id;  // the quest shown
  bool open_ = false;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
