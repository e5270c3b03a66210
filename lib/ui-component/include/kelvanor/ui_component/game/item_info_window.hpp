// The item information window. This form holds its open flag and the starting values it lays out
// with, the archive bitmaps it draws with, and what Escape does to it; it draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class ItemInfoWindow final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data) {
    (void)frame;
    (void)data;
    return {};
  }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // Escape on the window: the open window closes (no intent); none when it
  // was closed.
  [[nodiscard]] std::optional<std::vector<::kelvanor::game::event::GameEvent>> on_escape(
      const WindowData& data);

  bool open = false;
  ui_core::Vec2 bg_size{280.0F, 120.0F};  // of "basic_interface/collection_bg.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
