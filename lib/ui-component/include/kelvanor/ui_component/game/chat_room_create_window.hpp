// The chat-room creation window. This form holds the open flag and, in
// change mode, the room being changed with its current settings; the form's
// fields join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

// The settings of the room a change-mode window edits.
struct ChatRoomChange {
  std::uint32_t room_id = 0;
  std::string title;
  std::uint16_t limit = 0;
  std::uint8_t is_public = 0;

  friend bool operator==(const ChatRoomChange&, const ChatRoomChange&) = default;
};

class ChatRoomCreateWindow {
 public:
  // Opens or closes the window; opened this way it creates a new room.
  void toggle() {
    open = !open;
    change.reset();
  }
  // Opens the window in change mode for the room `room`.
  void open_change(ChatRoomChange room) {
    change = std::move(room);
    open = true;
  }

  bool open = false;
  // Set in change mode.
  std::optional<ChatRoomChange> change;
};

}  // namespace kelvanor::ui_component::game
