// The dispatch of received game events: one table indexed by the event's
// kind, holding for each kind that has one the arm that applies it. Each
// topic module lists its arms in its own header (`kArms`), each arm naming
// its event by type (`arm<ev::UnitAppeared, on_unit_appeared>()`, the index
// taken from the payload's kind) so that its handler receives that payload;
// the table is made from those lists at compile time, sized by the number of
// kinds the declarations hold, and a kind listed twice stops the build with
// an error naming the kind.
//
// Threads: main thread. Failure: none; an event whose kind has no arm (user
// intents, the no-op kind) is released unhandled, as is a server answer on a
// screen its declaration does not name (one warning per kind and screen);
// intents handed on to the arms are not held to the screens.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/event_count.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

namespace kelvanor::client_core::events {

namespace ev = ::kelvanor::game::event;

// Every kind may have an arm.
inline constexpr std::size_t kTableSize = ev::kGameEventKindCount;

using Arm = void (*)(App& app, EventLoop& loop, GameEvent& event);

struct ArmEntry {
  std::uint16_t index;
  Arm arm;
};

// The arm of the alternative whose payload is `P`: `Handler(app, loop, p)`
// receives the payload, at the index of P's kind.
template <ev::EventPayload P, auto Handler>
constexpr ArmEntry arm() {
  static_assert(std::is_invocable_v<decltype(Handler), App&, EventLoop&, P&>,
                "an arm's handler takes (App&, EventLoop&, the payload named by the arm)");
  return {static_cast<std::uint16_t>(P::kKind), [](App& app, EventLoop& loop, GameEvent& event) {
            // The table holds this arm at P's kind alone, and an event of that
            // kind always carries a P.
            if (auto* payload = event.get_if<P>()) Handler(app, loop, *payload);
          }};
}

// The arm of an alternative that carries nothing: `Handler(app, loop)`.
template <ev::GameEventKind Kind, auto Handler>
constexpr ArmEntry arm() {
  static_assert(std::is_invocable_v<decltype(Handler), App&, EventLoop&>,
                "the arm of a kind without payload takes (App&, EventLoop&)");
  return {static_cast<std::uint16_t>(Kind),
          [](App& app, EventLoop& loop, GameEvent&) { Handler(app, loop); }};
}

template <std::size_t Size>
using ArmTableOf = std::array<Arm, Size>;
using ArmTable = ArmTableOf<kTableSize>;

// The first index listed twice in the topics, or `Size` when none is.
template <std::size_t Size>
constexpr std::size_t first_listed_twice(std::span<const std::span<const ArmEntry>> topics) {
  std::array<bool, Size> seen{};
  for (const auto topic : topics) {
    for (const auto& entry : topic) {
      if (entry.index >= Size) continue;
      if (seen[entry.index]) return entry.index;
      seen[entry.index] = true;
    }
  }
  return Size;
}

// Instantiated with the kind a table lists twice: the build stops here, and
// the message's template argument names the kind.
template <ev::GameEventKind Kind>
struct KindListedTwice {
  static_assert(static_cast<std::size_t>(Kind) == kTableSize,
                "this event kind has two arms: each kind is listed in one topic's kArms once");
  static constexpr bool kOk = true;
};

// A table of `Size` entries from the given topic lists; throws (a compile
// error when evaluated at compile time) on an index listed twice or beyond
// the table. The events' and the intents' tables are both made by it.
template <std::size_t Size>
constexpr ArmTableOf<Size> make_table_of(std::span<const std::span<const ArmEntry>> topics) {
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

template <std::size_t Size>
constexpr ArmTableOf<Size> make_table_of(std::initializer_list<std::span<const ArmEntry>> topics) {
  return make_table_of<Size>(
      std::span<const std::span<const ArmEntry>>(topics.begin(), topics.size()));
}

constexpr ArmTable make_table(std::initializer_list<std::span<const ArmEntry>> topics) {
  return make_table_of<kTableSize>(topics);
}

// The client's table.
[[nodiscard]] const ArmTable& game_event_table();

// Applies one event through `table`; an event without an arm is released,
// and so is one that arrives on a screen its kind does not act on (the
// first of each kind on each screen logged at warning level).
void dispatch(App& app, EventLoop& loop, GameEvent&& event, const ArmTable& table);
// Applies one intent a window handed on through `table` (the intents'
// forwarded rows alone), on whatever screen shows: its window raised it
// where it belongs. Server events never come this way: they take the
// screen check of `apply_events`. An intent without an arm is released.
void dispatch_intent(App& app, EventLoop& loop, GameEvent&& event, const ArmTable& table);
// Applies every event in order through `table` (no arm ends the drain),
// then ends the first frame of every unit that appeared. An event of a
// connection the client has switched away from is dropped (the waits say
// which may act). Once the session in game has been given up or lost, only
// the word of a lost connection acts (the first event ignored logged at
// warning level).
void apply_events(App& app, EventLoop& loop, std::vector<GameEvent> events, const ArmTable& table);

}  // namespace kelvanor::client_core::events
