// The skill tree window. This form holds the open flag that the saved layout
// restores and captures; the tree itself joins it with the window.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

struct SkillTreeWindow {
  bool open = false;
};

}  // namespace kelvanor::ui_component::game
