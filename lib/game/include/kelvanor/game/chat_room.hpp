// Chat rooms that characters in view have opened: the records the chat-room
// events carry, and the registry the client draws the rooms' boards from.
//
// The records are plain values built on any thread and moved with their
// event; `ChatRoomRegistry` lives on the main thread (the event handling
// keeps it in step with the server, the boards and chat-room windows read it).
// Failure: none; removing or asking for an unknown room id changes nothing
// and gives none.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kelvanor::game {

// One member of an entered chat room.
struct ChatRoomMember {
  std::string name;
  bool is_owner = false;  // the member record's role is 0
};

}  // namespace kelvanor::game

namespace kelvanor::game::chat_room {

struct ChatRoom {
  std::string title;
  std::uint32_t room_id = 0;
  std::uint32_t account_id = 0;  // the owner's
  std::uint16_t limit = 0;       // members allowed
  std::uint16_t count = 0;       // members inside
  // The room's type byte as the server sends it: 0 asks for a password;
  // the board of a type 3 room shows no member count.
  std::uint8_t type = 0;

  [[nodiscard]] bool is_public() const { return type != 0; }
};

// At most one room per room id.
class ChatRoomRegistry {
 public:
  using Rooms = std::unordered_map<std::uint32_t, ChatRoom>;

  // Inserts the room, or replaces the one with its room id.
  void upsert(ChatRoom room);
  void remove(std::uint32_t room_id) { rooms_.erase(room_id); }
  [[nodiscard]] const ChatRoom* get(std::uint32_t room_id) const;
  // All rooms by room id, in no particular order.
  [[nodiscard]] const Rooms& iter() const { return rooms_; }
  // Forgets every room (the session changed).
  void clear() { rooms_.clear(); }

 private:
  Rooms rooms_;
};

}  // namespace kelvanor::game::chat_room
