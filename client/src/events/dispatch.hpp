// The dispatch of received game events: one table indexed by the event's
// kind, holding for each kind that has one the arm that applies it. Each
// topic module lists its arms in its own header (`kArms`); the table is
// made from those lists at compile time, and a kind listed twice or beyond
// the table stops the build.
//
// Threads: main thread. Failure: none; an event whose kind has no arm (user
// intents, kinds beyond the table) is released unhandled.
#pragma once

#include <kelvanor/client_core/app.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace kelvanor::client_core::events {

// Kinds 0 to 442 may have an arm; the kinds above are never dispatched.
inline constexpr std::size_t kTableSize = 443;

using Arm = void (*)(App& app, EventLoop& loop, GameEvent& event);

struct ArmEntry {
  std::uint16_t index;
  Arm arm;
};

template <std::size_t Size>
using ArmTableOf = std::array<Arm, Size>;
using ArmTable = ArmTableOf<kTableSize>;

// A table of `Size` entries from the given topic lists; throws (a compile
// error when evaluated at compile time) on an index listed twice or beyond
// the table. The events' and the intents' tables are both made by it.
template <std::size_t Size>
constexpr ArmTableOf<Size> make_table_of(std::initializer_list<std::span<const ArmEntry>> topics) {
  ArmTableOf<Size> table{};
  for (const auto topic : topics) {
    for (const auto& entry : topic) {
      if (entry.index >= Size) throw "event kind beyond the dispatch table";
      if (table[entry.index] != nullptr) throw "event kind registered twice";
      table[entry.index] = entry.arm;
    }
  }
  return table;
}

constexpr ArmTable make_table(std::initializer_list<std::span<const ArmEntry>> topics) {
  return make_table_of<kTableSize>(topics);
}

// The client's table.
[[nodiscard]] const ArmTable& game_event_table();

// Applies one event through `table`; an event without an arm is released.
void dispatch(App& app, EventLoop& loop, GameEvent&& event, const ArmTable& table);
// Applies every event in order through `table` (no arm ends the drain),
// then ends the first frame of every unit that appeared.
void apply_events(App& app, EventLoop& loop, std::vector<GameEvent> events, const ArmTable& table);

// The payload of the event an arm was registered for. Registration pairs
// each kind with the arm of its payload, so a mismatch cannot happen; the
// checked read logs and gives null if one ever did.
template <class P>
P* payload(GameEvent& event) {
  return event.get<P>();
}

}  // namespace kelvanor::client_core::events
