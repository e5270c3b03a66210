// The chat room window with its members (id 4800). This form holds its open
// flag, the room's members and messages, the starting values it lays out with
// and the archive bitmaps it draws with; open, it takes its place on the
// screen and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

class ChatRoomMemberWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 4800;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {width, log_height + 59.0F}; }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Closes the window; the room's values stay until the next room.
  void close() { open = false; }

  struct Member {
    std::string name;
    bool owner = false;
  };
  // A message of the room's log, in its colour (red, green, blue, alpha).
  struct Message {
    std::string text;
    std::array<float, 4> colour{};

    friend bool operator==(const Message&, const Message&) = default;
  };

  [[nodiscard]] bool has_member(std::string_view name) const {
    return std::any_of(members.begin(), members.end(),
                       [name](const Member& m) { return m.name == name; });
  }
  void push_message(std::string text, std::array<float, 4> colour) {
    messages.push_back({std::move(text), colour});
  }

  bool open = false;
  // The room the player is in.
  std::uint32_t room_id = 0;
  std::string title;
  std::int16_t limit = 0;  // members
  bool public_ = false;
  std::vector<Member> members;
  std::vector<Message> messages;
  ui_core::TextInput input = text_field(70);  // the message line (4807)
  float width = 280.0F;                       // of the content
  float log_height = 112.0F;                  // of the message log
  ui_core::Vec2 button_size{42.0F, 20.0F};    // of "btn_cancel.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
