// The Escape key on the game screen: the names by which the settings exempt
// windows from it, and the chain that decides, once per frame before any
// window is built, what one press closes (the chat line, a targeting
// cursor, a dialog, the topmost window that takes it, the attack), opening
// the system menu when nothing is left.
//
// Threads: main thread only. Failure: nothing fails; an unknown window name
// is logged and skipped.
#pragma once

#include <kelvanor/client_core/events/app_events.hpp>
#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/ui_component/window_data.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::ui {

namespace escape {

// The rows of the window name table, one "name<TAB>window id" a row, in
// matching order. Generated from client/data/escape_window_names.txt.
[[nodiscard]] std::span<const std::string_view> escape_name_rows();

// How a window name compares: White_Space and '_' removed, the rest in its
// full Unicode lower case (a character may become several).
[[nodiscard]] std::string name_key(std::string_view name);

// The window a setting's name stands for: the first row whose name has the
// same key; none for an unknown name.
[[nodiscard]] std::optional<std::uint32_t> window_for_name(std::string_view name);

// Seconds after the Escape that closed the chat line during which Escape
// does nothing else.
inline constexpr float kChatGuardSeconds = 0.2F;

}  // namespace escape

namespace in_game {

// Runs the Escape chain for this frame (Escape is the context's
// `escape_pressed`, the time the frame's) and returns its intents, which
// come first among the frame's. `flags` holds the death flag and the system
// menu's open flag.
[[nodiscard]] std::vector<GameEvent> run_escape_chain(GameState& state, AppEvents& flags,
                                                      Windows& windows, ui_core::UiFrame& frame,
                                                      const ui_component::WindowData& data);

}  // namespace in_game

}  // namespace kelvanor::client_core::ui
