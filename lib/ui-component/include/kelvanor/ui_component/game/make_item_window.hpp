// The item-making window (id 2200). This form holds its open flag, and the
// archive bitmaps it draws with; open, it takes its place on the screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class MakeItemWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 2200;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // One item that can be made.
  struct Row {
    std::uint16_t item_id = 0;
    std::string name;
    std::optional<std::string> icon_path;

    friend bool operator==(const Row&, const Row&) = default;
  };

  // Shows the rows and opens.
  void open(std::vector<Row> list) {
    rows = std::move(list);
    open_ = true;
  }

  bool open_ = false;
  std::vector<Row> rows;
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
