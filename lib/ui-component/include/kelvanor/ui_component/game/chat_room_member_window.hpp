// The chat room window (id 4800): while the player is inside a chat room it
// shows the room's messages on the left, its members on the right and a
// message line with Leave (and, for the owner, Edit) below. The client
// core's event handling opens, fills and closes it; the window hands back
// the player's intents: a chat line (92), leaving (129), the room's settings
// (130) and the member menu (133).
//
// Threads: main thread only. Failure: nothing fails; unknown names change
// nothing, the log keeps the newest 200 messages.
#pragma once

#include <kelvanor/game/chat_room.hpp>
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

namespace chat_room_member_id {
inline constexpr ui_core::WidgetId kWindow = 4800;
inline constexpr ui_core::WidgetId kClose = 4801;
inline constexpr ui_core::WidgetId kLeave = 4802;
inline constexpr ui_core::WidgetId kEdit = 4803;
inline constexpr ui_core::WidgetId kScrollUp = 4804;
inline constexpr ui_core::WidgetId kScrollDown = 4805;
inline constexpr ui_core::WidgetId kScrollThumb = 4806;
inline constexpr ui_core::WidgetId kMessage = 4807;
inline constexpr ui_core::WidgetId kGrip = 4808;
inline constexpr ui_core::WidgetId kRow0 = 4830;  // + i, the i-th row shown
}  // namespace chat_room_member_id

class ChatRoomMemberWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = chat_room_member_id::kWindow;

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override { return {width, log_height + 59.0F}; }
  // Closed: nothing. Open: the room, and the player's intents.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] bool wants_escape(const WindowData& /*data*/) const override { return open; }
  // Closes the window and asks to leave the room (129).
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override;

  // Closes the window and forgets the room.
  void close() {
    open = false;
    members.clear();
    messages.clear();
    room_id = 0;
  }

  using Member = ::kelvanor::game::ChatRoomMember;
  // A message of the room's log, in its colour (red, green, blue, alpha).
  struct Message {
    std::string text;
    std::array<float, 4> colour{};

    friend bool operator==(const Message&, const Message&) = default;
  };

  [[nodiscard]] bool has_member(std::string_view name) const {
    return members.find(std::string(name)) != nullptr;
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
    members.assign(std::move(list));
  }
  // The room the player created: the player is its one member and owner.
  void open_created(std::uint32_t id, std::string room_title, std::int16_t room_limit,
                    bool is_public, std::string own) {
    open_common(id, std::move(room_title), room_limit, is_public, std::move(own));
    members = {Member{own_name, true}};
  }
  // Whether the player owns the room.
  [[nodiscard]] bool is_owner() const {
    return std::any_of(members.begin(), members.end(),
                       [this](const Member& m) { return m.is_owner && m.name == own_name; });
  }
  // Message rows that fit the log, at least 1.
  [[nodiscard]] std::size_t visible_rows() const {
    return std::max<std::size_t>(1, static_cast<std::size_t>(log_height / 14.0F));
  }
  // Past the room's bound a new member is not listed.
  void add_member(std::string name) {
    if (!has_member(name)) members.append({std::move(name), false});
  }
  void remove_member(std::string_view name) { members.remove(std::string(name)); }

  bool open = false;
  // The room the player is in.
  std::uint32_t room_id = 0;
  std::string title;
  std::int16_t limit = 0;  // members
  bool public_ = true;
  // By name (changed through `members.update_all`).
  ::kelvanor::game::ChatRoomMembers members;
  std::vector<Message> messages;
  std::string own_name;                       // the player's, among the members
  ui_core::TextInput input = text_field(70);  // the message line (4807)
  float width = 280.0F;                       // of the content
  float log_height = 112.0F;                  // of the message log
  std::size_t member_scroll = 0;              // first member row shown
  ui_core::Vec2 resize_start;                 // (width, log_height) when a resize began
  bool resize_started = false;
  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_cancel.bmp"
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
    member_scroll = 0;
    open = true;
  }
};

}  // namespace kelvanor::ui_component::game
