// The dispatch of the player's intents: what the windows ask for each frame,
// turned into requests, state changes, dialogs, sounds and settings writes.
// Each topic module lists its rows in its own header (`kIntentRows`); the
// table is made from those lists at compile time, and an index listed twice
// or beyond the table stops the build.
//
// Threads: main thread. Failure: none; an intent without a row, or outside
// the intents' range, is dropped (logged at debug level), and no row stops
// the loop.
#pragma once

#include "events/dispatch.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events::intents {

// Intents are the kinds 11 to 447; any other kind in the list is dropped.
inline constexpr std::size_t kFirstIntent = 11;
inline constexpr std::size_t kLastIntent = 447;
inline constexpr std::size_t kIntentTableSize = kLastIntent + 1;

using IntentTable = ArmTableOf<kIntentTableSize>;

// The UI sounds the rows queue.
inline constexpr std::string_view kButtonSound = "버튼소리.wav";
inline constexpr std::string_view kLoginSound = "login.wav";

// The client's table.
[[nodiscard]] const IntentTable& intent_table();

// Runs every intent's row in list order through `table`.
void handle_intents(App& app, EventLoop& loop, std::vector<GameEvent> intents,
                    const IntentTable& table);

// Kinds that windows and confirmations produce but that the game-event
// handling applies: their rows hand the intent on to it.
void forward_to_event_handling(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kForwardedRows[] = {
    {91, forward_to_event_handling},  {160, forward_to_event_handling},
    {161, forward_to_event_handling}, {230, forward_to_event_handling},
    {437, forward_to_event_handling}, {438, forward_to_event_handling},
};

}  // namespace kelvanor::client_core::events::intents
