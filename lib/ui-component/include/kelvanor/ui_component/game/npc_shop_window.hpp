// The NPC shop window. This form holds whether it is open, which the mouse
// handling reads (a click into the world is ignored while shopping), and
// whether it buys or sells, which its closing tells the server.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>

namespace kelvanor::ui_component::game {

enum class NpcShopMode : std::uint8_t { Buy = 0, Sell = 1, None = 2 };

class NpcShopWindow {
 public:
  void open() { open_ = true; }
  // Closes the window; the mode stays until the next list arrives.
  void close() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }

  NpcShopMode mode = NpcShopMode::None;

 private:
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
