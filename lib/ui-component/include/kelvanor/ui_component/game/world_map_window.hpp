// The world map window. This form holds the open flag and the pending map
// picture that a session change forgets; the map and its markers join it
// with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <optional>
#include <string>

namespace kelvanor::ui_component::game {

class WorldMapWindow {
 public:
  void toggle() { open = !open; }
  // Closes the map and forgets its pending picture.
  void close() {
    open = false;
    pending_texture.reset();
  }

  // A new map: the picture asked for the old one is no longer wanted.
  void on_map_changed() { pending_texture.reset(); }

  bool open = false;
  std::optional<std::string> pending_texture;
};

}  // namespace kelvanor::ui_component::game
