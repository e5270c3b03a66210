// The guild window. This form holds the open flag and the page and scroll
// position that opening it resets; the tabs join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>

namespace kelvanor::ui_component::game {

class GuildWindow {
 public:
  // Back to the first page, scrolled to the top.
  void reset_view() {
    page = 0;
    scroll = 0.0F;
  }

  bool open = false;
  std::uint8_t page = 0;
  float scroll = 0.0F;
};

}  // namespace kelvanor::ui_component::game
