// The dialog shown after the character's death (return to the save point
// or to character select). This form holds only whether it is open, which
// the keyboard handling reads: game keys wait while it shows.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

class RestartDialog {
 public:
  void show() { open_ = true; }
  void close() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
