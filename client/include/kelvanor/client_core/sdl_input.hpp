// SDL's input in the toolkit's terms: physical key codes of SDL scancodes,
// the key-label source over SDL's keyboard layout, the clipboard, and the
// translation of SDL events into the `App`'s window events.
//
// Threads: main thread only (SDL's keyboard state).
// Failure: a scancode without a key code is translated without a physical
// code (it still types); an unknown event is none.
#pragma once

#include <kelvanor/client_core/window_event.hpp>
#include <kelvanor/ui_core/context.hpp>
#include <kelvanor/ui_core/key_code.hpp>
#include <kelvanor/ui_core/key_layout.hpp>

#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace kelvanor::client_core {

// The key code of an SDL scancode (an `SDL_Scancode` value).
[[nodiscard]] std::optional<ui_core::KeyCode> key_code_from_scancode(int scancode);

// The labels of the active layout: per key code, the character SDL's
// layout gives its scancode (`SDL_GetKeyFromScancode`), when printable.
[[nodiscard]] ui_core::KeyLabels sdl_key_labels();
// Registers `sdl_key_labels` as the toolkit's label source.
void register_sdl_key_labels();

// The toolkit's clipboard over SDL's (the system clipboard of the window).
class SdlClipboard final : public ui_core::Clipboard {
 public:
  [[nodiscard]] std::optional<std::string> text() override;
};

// The window events of an SDL event, in order: none for events the `App`
// does not handle; a modifier key adds the new modifier state after its key.
[[nodiscard]] std::vector<WindowEvent> translate_sdl_event(const SDL_Event& event);

}  // namespace kelvanor::client_core
