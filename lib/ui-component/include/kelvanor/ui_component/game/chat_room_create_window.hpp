// The chat-room creation window. This form holds the open flag; the form's
// fields join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

class ChatRoomCreateWindow {
 public:
  // Opens or closes the window.
  void toggle() { open = !open; }

  bool open = false;
};

}  // namespace kelvanor::ui_component::game
