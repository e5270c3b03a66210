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
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

  // Closes the window and forgets the room.
  void close() {
    open = false;
    members.clear();
    messages.clear();
    room_id = 0;
  }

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
  // Keeps the newest kMaxMessages.
  void push_message(std::string text, std::array<float, 4> colour) {
    messages.push_back({std::move(text), colour});
    if (messages.size() > kMaxMessages) {
      messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(
                                                              messages.size() - kMaxMessages));
    }
  }
  static constexpr std::size_t kMaxMessages = 200;

  // The room the player joined, with the members the server lists.
  void open_joined(std::uint32_t id, std::string room_title, std::int16_t room_limit,
                   bool is_public, std::vector<Member> list, std::string own) {
    open_common(id, std::move(room_title), room_limit, is_public, std::move(own));
    members = std::move(list);
  }
  // The room the player created: the player is its one member and owner.
  void open_created(std::uint32_t id, std::string room_title, std::int16_t room_limit,
                    bool is_public, std::string own) {
    open_common(id, std::move(room_title), room_limit, is_public, std::move(own));
    members = {Member{own_name, true}};
  }
  void add_member(std::string name) {
    if (!has_member(name)) members.push_back({std::move(name), false});
  }
  void remove_member(std::string_view name) {
    std::erase_if(members, [name](const Member& m) { return m.name == name; });
  }

  bool open = false;
  // The room the player is in.
  std::uint32_t room_id = 0;
  std::string title;
  std::int16_t limit = 0;  // members
  bool public_ = false;
  std::vector<Member> members;
  std::vector<Message> messages;
  std::string own_name;                       // the player's, among the members
  ui_core::TextInput input = text_field(70);  // the message line (4807)
  float width = 280.0F;                       // of the content
  float log_height = 112.0F;                  // of the message log
  ui_core::Vec2 button_size{42.0F, 20.0F};    // of "btn_cancel.bmp"
  bool has_textures = false;

 private:
  void open_common(std::uint32_t id, std::string room_title, std::int16_t room_limit,
                   bool is_public, std::string own) {
    room_id = id;
    title = std::move(room_title);
    limit = room_limit;
    public_ = is_public;
    own_name = std::move(own);
    messages.clear();
    open = true;
  }
};

}  // namespace kelvanor::ui_component::game
