// The game screen's interface for one frame: the Escape chain, the keyboard
// ownership, every window of the window set built into the frame, the
// data-driven windows fed from the game state (party positions, minimap
// markers, hotkey bar, world map), the storage and drop prompts, the
// confirmation answer, the transient dialogs, and the two overlays that are
// no windows (the notice toasts and the broadcast banner). The steps are
// exposed one by one for the tests; `build_in_game_ui` runs them in order.
//
// Threads: main thread only. Failure: nothing fails; missing records (party,
// guild, companions, map, player unit) skip the steps that need them.
#pragma once

#include <kelvanor/client_core/events/app_events.hpp>
#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/window_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <vector>

namespace kelvanor::client_core::ui::in_game {

// Builds the game screen's interface into `frame` and returns the intents
// in emission order, the Escape chain's first. `flags` holds the death flag
// and the system menu's open flag; `texture_size` answers the bitmap sizes
// of the transient dialogs.
[[nodiscard]] std::vector<GameEvent> build_in_game_ui(
    GameState& state, AppEvents& flags, Windows& windows, ui_core::UiFrame& frame,
    const ui_core::TextureSizeLookup& texture_size);

// ---- the steps

// The local member takes the character's hit points and the player's cell;
// every other member found in view takes its unit's (the hit points when
// both are known) and counts as placed.
void refresh_party(GameState& state);
// The bundle the windows read, over the game state.
[[nodiscard]] ui_component::WindowData window_data(GameState& state, Windows& windows);
// Whether a dialog, the system menu or a window (asked in registry order)
// takes the keyboard from the game this frame.
[[nodiscard]] bool keyboard_owned(const AppEvents& flags, Windows& windows,
                                  const ui_component::WindowData& data);
// Builds the stacked windows bottom to top, then the registry windows not
// yet stacked in registry order; computes the hovered window first.
void build_registry_windows(Windows& windows, ui_core::UiFrame& frame,
                            const ui_component::WindowData& data, std::vector<GameEvent>& intents);
// Turns the deposit and withdrawal requests of the windows into storage
// calls (deposits first, each in emission order); neither request stays in
// the list.
void route_storage_intents(Windows& windows, const ui_component::WindowData& data,
                           std::vector<GameEvent>& intents);
// The minimap's markers: party members on this map, guild members, quest
// marks over NPCs, the server's marks, then the boss.
[[nodiscard]] std::vector<ui_component::game::MinimapMarker> minimap_markers(
    const GameState& state, std::uint32_t own_account_id);
// Builds the status icon bar, the NPC dialog, the NPC shop, the warp list
// and the item-list choice, in that order.
void build_npc_windows(Windows& windows, ui_core::UiFrame& frame,
                       const ui_component::WindowData& data, std::vector<GameEvent>& intents);
// Whether the system menu offers the token resurrection: the character is
// dead on a map whose type and low flag bits allow it, with a token in the
// inventory.
[[nodiscard]] bool offers_token_resurrection(const GameState& state, const AppEvents& flags);
// Builds the level-up icons; a click opens the status window or the skill
// list.
void build_level_up(Windows& windows, ui_core::UiFrame& frame);
// Builds the confirmation dialog, ends the client once the disconnect notice
// is dismissed (`disconnected_at_start`: the flag when the frame began), and
// hands a recorded answer to the pending callback.
void run_confirmation(GameState& state, Windows& windows, ui_core::UiFrame& frame,
                      bool disconnected_at_start, std::vector<GameEvent>& intents);
// A drag released over nothing: a hotkey slot dragged off the bar empties,
// an inventory item dragged off every window drops (a stack through the
// drop-quantity prompt).
void drop_released_drag(GameState& state, Windows& windows, ui_core::UiFrame& frame,
                        const ui_core::TextureSizeLookup& texture_size,
                        std::vector<GameEvent>& intents);
// Runs the open transient dialogs (drop quantity, guild expulsion, talk
// box, card insert); the marker by which one asks to close is consumed
// here. `texture_size` gives the prompts sharing the drop-quantity look
// their bitmap sizes.
void run_transient_dialogs(GameState& state, Windows& windows, ui_core::UiFrame& frame,
                           const ui_component::WindowData& data,
                           const ui_core::TextureSizeLookup& texture_size,
                           std::vector<GameEvent>& intents);
// The frame step of the overlays: the frame time since the previous call,
// clamped to 0..0.1 s, 0 on the first; the frame time is then stored.
[[nodiscard]] float overlay_step(Windows& windows, float frame_time);
// Ages the toasts by `dt` and draws them, newest lowest.
void draw_toasts(game::poptip::PoptipStack& toasts, float dt, ui_core::UiFrame& frame);
// Moves the banner on by `dt` and draws it.
void draw_banner(game::banner::BannerState& banner, float dt, ui_core::UiFrame& frame);

}  // namespace kelvanor::client_core::ui::in_game
