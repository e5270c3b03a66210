// The equipment window. This form holds the open and collapsed flags that
// the saved layout restores and captures; the slots and the player preview
// join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

struct EquipmentWindow {
  bool open = false;
  bool collapsed = false;
};

}  // namespace kelvanor::ui_component::game
