#include <kelvanor/game/chat_room.hpp>

#include <utility>

namespace kelvanor::game::chat_room {

void ChatRoomRegistry::upsert(ChatRoom room) {
  const std::uint32_t id = room.room_id;
  rooms_.insert_or_assign(id, std::move(room));
}

const ChatRoom* ChatRoomRegistry::get(std::uint32_t room_id) const {
  auto it = rooms_.find(room_id);
  return it == rooms_.end() ? nullptr : &it->second;
}

}  // namespace kelvanor::game::chat_room
