// The storage password window. This form holds the open flag, the three
// fields and the status message that closing clears; the look and the
// submission join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <string>

namespace kelvanor::ui_component::game {

class StoragePasswordWindow {
 public:
  // Closes the window and clears its fields and message.
  void close() {
    open = false;
    password.clear();
    new_password.clear();
    confirm.clear();
    message.clear();
  }

  bool open = false;
  std::string password;  // secret: never logged or shown
  std::string new_password;
  std::string confirm;
  std::string message;
};

}  // namespace kelvanor::ui_component::game
