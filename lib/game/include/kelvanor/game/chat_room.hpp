// Chat rooms that characters in view have opened: the records the chat-room
// state and the chat-room events share.
//
// Plain values: built on any thread, moved with their event.
#pragma once

#include <string>

namespace kelvanor::game {

// One member of an entered chat room.
struct ChatRoomMember {
  std::string name;
  bool is_owner = false;  // the member record's role is 0
};

}  // namespace kelvanor::game
