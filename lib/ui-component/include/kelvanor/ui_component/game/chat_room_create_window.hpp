// The chat-room creation window. This form holds the open flag, the form's
// values and, in change mode, the room being changed. It lists the archive
// bitmaps it draws with, keeps the sizes it lays out with, and, open, takes
// its place on the screen.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class ChatRoomCreateWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 1710;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {330.0F, 129.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  ui_core::TextInput title = text_field(60);          // "Title :" (1712)
  ui_core::TextInput password = text_field(8, true);  // "Sign :" (1716)
  std::int16_t limit = 20;                            // members
  bool public_ = true;                                // a public room
  ui_core::Vec2 button_size{42.0F, 20.0F};            // of "btn_ok.bmp"
  bool has_textures = false;

  // Opens or closes the window; opened this way it creates a new room.
  void toggle() {
    open = !open;
    change_room.reset();
  }
  // Opens the window in change mode for the room `room_id`, its fields
  // filled with the room's settings.
  void open_change(std::uint32_t room_id, std::string room_title, std::int16_t room_limit,
                   bool room_public) {
    change_room = room_id;
    title.text = std::move(room_title);
    limit = room_limit;
    public_ = room_public;
    open = true;
  }

  bool open = false;
  // The room being changed, in change mode.
  std::optional<std::uint32_t> change_room;
};

}  // namespace kelvanor::ui_component::game
