// The dispatch of the player's intents: what the windows ask for each frame,
// turned into requests, state changes, dialogs, sounds and settings writes.
// Each topic module lists its rows in its own header (`kIntentRows`), each
// naming its intent by type as the event arms do; the table is made from
// those lists at compile time, and an intent listed twice stops the build
// with an error naming it.
//
// Threads: main thread. Failure: none; an intent without a row (among them
// every kind that is no intent) is dropped (logged at debug level), and no
// row stops the loop.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::events::intents {

using IntentTable = ArmTable;

// The UI sounds the rows queue.
inline constexpr std::string_view kButtonSound = "버튼소리.wav";
inline constexpr std::string_view kLoginSound = "login.wav";

// The client's table.
[[nodiscard]] const IntentTable& intent_table();

// Runs every intent's row in list order through `table`.
void handle_intents(App& app, EventLoop& loop, std::vector<GameEvent> intents,
                    const IntentTable& table);

// Kinds that windows and confirmations produce but that the game-event
// handling applies: their rows hand the intent on to it, whole, past the
// screens a server's answer of that kind is held to.
void forward_to_event_handling(App& app, EventLoop& loop, GameEvent& event);

template <ev::EventPayload P>
constexpr ArmEntry forwarded() {
  return {static_cast<std::uint16_t>(P::kKind), forward_to_event_handling};
}

inline constexpr ArmEntry kForwardedRows[] = {
    forwarded<ev::AgreeStarPlace>(),        forwarded<ev::BeginStoragePasswordSetup>(),
    forwarded<ev::SubmitStoragePassword>(), forwarded<ev::SystemMessage>(),
    forwarded<ev::ProposeMarriage>(),       forwarded<ev::AnswerMarriageProposal>(),
};

}  // namespace kelvanor::client_core::events::intents
