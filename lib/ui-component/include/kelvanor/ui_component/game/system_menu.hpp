// The Escape menu of the game screen. This form holds whether the menu
// offers the resurrection by token; it draws nothing yet (its open flag
// still lives with the client's event flags).
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <vector>

namespace kelvanor::ui_component::game {

class SystemMenu {
 public:
  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame) {
    (void)frame;
    return {};
  }

  // Whether the menu offers to come back to life with a token.
  bool resurrection_offered = false;
};

}  // namespace kelvanor::ui_component::game
