// The basic information window. This form holds the open flag the key actions toggle; the window's
// contents join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

namespace kelvanor::ui_component::game {

struct BasicInfoWindow {
  bool open = false;
};

}  // namespace kelvanor::ui_component::game
