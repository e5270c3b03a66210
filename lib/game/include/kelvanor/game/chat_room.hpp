// Chat rooms that characters in view have opened: the records the chat-room
// events carry, and the registry the client draws the rooms' boards from.
//
// The records are plain values built on any thread and moved with their
// event; `ChatRoomRegistry` lives on the main thread (the event handling
// keeps it in step with the server and drops the rooms whose owners a map
// change takes away, the boards and chat-room windows read it).
// Failure: none; removing or asking for an unknown room id changes nothing
// and gives none; a new room or member past its bound is not kept (one
// warning for the holder's lifetime).
#pragma once

#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/packets/lengths/chat.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvanor::game {

// One member of an entered chat room.
struct ChatRoomMember {
  std::string name;
  bool is_owner = false;  // the member record's role is 0
};

// The members of the room the player is in, by name: as many as one full
// room entry message carries.
struct ChatRoomMemberRows {
  using Row = ChatRoomMember;
  using Key = std::string;
  static constexpr std::size_t kBound =
      packets::most_records(packets::lengths::PacketZcEnterRoom, packets::lengths::RoomMember);
  [[nodiscard]] static const Key& key_of(const ChatRoomMember& member) { return member.name; }
  static void warn_full(const ChatRoomMember& refused);
};
using ChatRoomMembers = KeyedList<ChatRoomMemberRows>;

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

// The rooms by room id: at most one per id, and as many as units in view.
struct RoomTraits {
  using Key = std::uint32_t;
  using Value = ChatRoom;
  static constexpr std::size_t kBound = kMaxInView;
  static void warn_full(std::uint32_t refused);
};

class ChatRoomRegistry {
 public:
  using Rooms = KeyedMap<RoomTraits>::Map;

  // Inserts the room, or replaces the one with its room id (a new room past
  // the bound is not kept).
  void upsert(ChatRoom room);
  void remove(std::uint32_t room_id) { rooms_.erase(room_id); }
  [[nodiscard]] const ChatRoom* get(std::uint32_t room_id) const;
  // All rooms by room id, in no particular order.
  [[nodiscard]] const Rooms& iter() const { return rooms_.items(); }
  // Forgets every room `stays` does not hold for (the rooms whose owners
  // went with the map left behind), making room for new ones.
  template <class Stays>
  void keep_only(const Stays& stays) {
    (void)rooms_.erase_if([&stays](const auto& entry) { return !stays(entry.second); });
  }
  // Forgets every room (the session changed).
  void clear() { rooms_.clear(); }

 private:
  KeyedMap<RoomTraits> rooms_;
};

}  // namespace kelvanor::game::chat_room
