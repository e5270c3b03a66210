// What happens to the client's window, as the window system's events are
// translated for the `App`: closing, redrawing, resizing, focus, interface
// input and a lost audio device. Plain values: made and used on the main
// thread.
#pragma once

#include <kelvanor/ui_core/context.hpp>

#include <cstdint>
#include <variant>

namespace kelvanor::client_core {

// What happens to the window, translated from the window system.
namespace window_event {
struct CloseRequested {};
struct RedrawRequested {};
struct Resized {
  std::uint32_t width = 0;  // physical pixels
  std::uint32_t height = 0;
};
struct Focused {
  bool focused = true;
};
// Input for the interface.
struct Input {
  ui_core::UiEvent event;
};
// An audio output device went away (the platform's device id).
struct AudioDeviceRemoved {
  std::uint32_t device = 0;
};
}  // namespace window_event
using WindowEvent =
    std::variant<window_event::CloseRequested, window_event::RedrawRequested, window_event::Resized,
                 window_event::Focused, window_event::Input, window_event::AudioDeviceRemoved>;

}  // namespace kelvanor::client_core
