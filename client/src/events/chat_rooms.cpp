#include "events/chat_rooms.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/chat_room.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events::chat_rooms {

namespace {

namespace ev = game::event;
using RoomWindow = ui_component::game::ChatRoomMemberWindow;

std::string own_character_name(const App& app) {
  const auto& selected = app.account.selected_character;
  return selected ? selected->name : std::string{};
}

// A notice of the room: in the room's log and as a system line.
void room_notice(App& app, std::string text, std::array<float, 4> colour) {
  app.world.windows.chat_room_member.push_message(text, colour);
  app.world.windows.chat.add_system(std::move(text));
}

const char* refusal_text(std::uint8_t result) {
  switch (result) {
    case 1:
      return "Room is full.";
    case 2:
      return "Wrong password.";
    case 3:
      return "You have been kicked from this room.";
    case 4:
      return "Not enough Zeny to enter.";
    case 5:
      return "Your level is too low to enter.";
    case 6:
      return "Your level is too high to enter.";
    default:
      return "Cannot enter the room.";
  }
}

}  // namespace

void on_room_shown(App& app, EventLoop& /*loop*/, ev::ChatRoomShown& p) {
  app.game.game_state.chat_rooms.upsert({std::move(p.title), p.room_id, p.owner_account_id,
                                         static_cast<std::uint16_t>(p.member_limit),
                                         static_cast<std::uint16_t>(p.member_count), p.room_type});
}

void on_room_removed(App& app, EventLoop& /*loop*/, const ev::ChatRoomRemoved& p) {
  app.game.game_state.chat_rooms.remove(p.room_id);
  auto& window = app.world.windows.chat_room_member;
  if (window.open && window.room_id == p.room_id) window.close();
}

void on_room_entered(App& app, EventLoop& /*loop*/, ev::ChatRoomEntered& p) {
  if (!waits::take(app, ev::GameEventKind::ChatRoomEntered, waits::Stage::ChatRoomEntry,
                   {.object_id = p.room_id})) {
    return;
  }
  std::string title;
  std::int16_t limit = 0;
  bool is_public = false;
  if (const auto* room = app.game.game_state.chat_rooms.get(p.room_id)) {
    title = room->title;
    limit = static_cast<std::int16_t>(room->limit);
    is_public = room->is_public();
  }
  std::vector<RoomWindow::Member> members;
  members.reserve(p.members.size());
  for (auto& member : p.members) members.push_back({std::move(member.name), member.is_owner});
  app.world.windows.chat_room_member.open_joined(p.room_id, std::move(title), limit, is_public,
                                                 std::move(members), own_character_name(app));
  room_notice(app, "You entered the room.", kEntryColour);
}

void on_room_enter_refused(App& app, EventLoop& /*loop*/, const ev::ChatRoomEnterRefused& p) {
  if (!waits::take(app, ev::GameEventKind::ChatRoomEnterRefused, waits::Stage::ChatRoomEntry)) {
    return;
  }
  app.world.windows.chat.add_system(refusal_text(p.result));
}

void on_room_create_result(App& app, EventLoop& /*loop*/, const ev::ChatRoomCreateResult& p) {
  // A refusal ends the wait too: the player asks again with new settings.
  auto creation =
      waits::take(app, ev::GameEventKind::ChatRoomCreateResult, waits::Stage::ChatRoomCreation);
  if (!creation) return;
  auto& windows = app.world.windows;
  switch (p.result) {
    case 0: {
      auto& asked = creation->kept;
      windows.chat_room_member.open_created(0, std::move(asked.text),
                                            static_cast<std::int16_t>(asked.limit), asked.flag != 0,
                                            own_character_name(app));
      windows.chat_room_create.open = false;
      break;
    }
    case 1:
      windows.chat.add_system("Room limit exceeded.");
      break;
    case 2:
      windows.chat.add_system("A room with that name already exists.");
      break;
    default:
      windows.chat.add_system("Could not create the room.");
      break;
  }
}

void on_member_joined(App& app, EventLoop& /*loop*/, const ev::ChatRoomMemberJoined& p) {
  app.world.windows.chat_room_member.add_member(p.member_name);
  room_notice(app, fmt::format("{} has joined the room.", p.member_name), kEntryColour);
}

void on_member_left(App& app, EventLoop& /*loop*/, const ev::ChatRoomMemberLeft& p) {
  auto text =
      fmt::format("{} {} the room.", p.member_name, p.kicked ? "was kicked from" : "has left");
  auto& window = app.world.windows.chat_room_member;
  if (p.member_name == window.own_name) {
    window.close();
  } else {
    window.remove_member(p.member_name);
    window.push_message(text, kLeaveColour);
  }
  app.world.windows.chat.add_system(std::move(text));
}

void on_role_changed(App& app, EventLoop& /*loop*/, const ev::ChatRoomRoleChanged& p) {
  app.world.windows.chat_room_member.members.update_all(
      [&p](auto& member) { member.is_owner = member.name == p.member_name; });
  room_notice(app, fmt::format("{} is now the room owner.", p.member_name), kOwnerColour);
}

}  // namespace kelvanor::client_core::events::chat_rooms
