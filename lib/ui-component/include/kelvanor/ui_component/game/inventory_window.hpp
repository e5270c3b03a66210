// The inventory window. This form holds the open and collapsed flags that
// the saved layout restores and captures; the item grid and its tabs join it
// with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

struct InventoryWindow {
  bool open = false;
  bool collapsed = false;
};

}  // namespace kelvanor::ui_component::game
