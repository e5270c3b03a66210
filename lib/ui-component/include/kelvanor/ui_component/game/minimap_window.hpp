// The minimap window. This form holds the display mode the key action
// cycles; the map picture and its marks join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <cstdint>

namespace kelvanor::ui_component::game {

struct MinimapWindow {
  // 0, 1 or 2; the key action steps through them in turn.
  std::uint8_t mode = 0;
};

}  // namespace kelvanor::ui_component::game
