#include <kelvanor/common/log.hpp>
#include <kelvanor/game/chat_room.hpp>

#include <utility>

namespace kelvanor::game {

void ChatRoomMemberRows::warn_full(const ChatRoomMember& refused) {
  // A server announcing ever new members would otherwise take all memory.
  common::logger("kelvanor_game::chat_room")
      ->warn("{} members in the chat room: {} and any further new member are not listed", kBound,
             refused.name);
}

}  // namespace kelvanor::game

namespace kelvanor::game::chat_room {

void RoomTraits::warn_full(std::uint32_t refused) {
  common::logger("kelvanor_game::chat_room")
      ->warn("{} chat rooms in view: room {} and any further new room are not kept", kBound,
             refused);
}

void ChatRoomRegistry::upsert(ChatRoom room) {
  const std::uint32_t id = room.room_id;
  rooms_.insert_or_assign(id, std::move(room));
}

const ChatRoom* ChatRoomRegistry::get(std::uint32_t room_id) const {
  auto it = rooms_.find(room_id);
  return it == rooms_.end() ? nullptr : &it->second;
}

}  // namespace kelvanor::game::chat_room
