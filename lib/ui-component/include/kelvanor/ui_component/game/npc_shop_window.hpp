// The NPC shop window. This form holds only whether it is open, which the
// mouse handling reads (a click into the world is ignored while shopping).
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

class NpcShopWindow {
 public:
  void open() { open_ = true; }
  void close() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
