// The NPC conversation window. This form holds only whether it is showing,
// which the mouse handling reads (a click into the world is ignored while
// an NPC talks).
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

class NpcDialogWindow {
 public:
  void show() { showing_ = true; }
  void close() { showing_ = false; }
  [[nodiscard]] bool is_showing() const { return showing_; }

 private:
  bool showing_ = false;
};

}  // namespace kelvanor::ui_component::game
