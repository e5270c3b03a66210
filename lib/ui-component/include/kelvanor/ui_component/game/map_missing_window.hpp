// The "Map data missing" notice, opened when a map the server names cannot
// be loaded from the game data. This form records the opening: the map name
// and the open flag; its look and its two choices (back to character select,
// warp to the start town) join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <string>
#include <string_view>

namespace kelvanor::ui_component::game {

class MapMissingWindow {
 public:
  // Opens the notice for `map_name`, replacing an earlier name.
  void show(std::string_view map_name) {
    map_name_ = map_name;
    open_ = true;
  }
  void close() { open_ = false; }
  [[nodiscard]] bool is_open() const { return open_; }
  [[nodiscard]] const std::string& map_name() const { return map_name_; }

 private:
  std::string map_name_;
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
