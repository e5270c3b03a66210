// The chat shortcut list window: the texts of the Alt+digit slots. This
// form holds the open flag and the texts shown; the list's drawing joins it
// with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class ShortcutListWindow {
 public:
  // Loads the texts the window shows, one per slot.
  void set_bindings(std::vector<std::string> commands) { bindings = std::move(commands); }

  bool open = false;
  std::vector<std::string> bindings;
};

}  // namespace kelvanor::ui_component::game
