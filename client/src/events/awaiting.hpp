// The event kinds whose arms belong to topics not yet written: each is
// registered with an arm that releases the event, so that the table already
// holds every kind the client handles. A topic that is written takes its
// kinds out of these ranges and lists them in its own module.
#pragma once

#include "events/dispatch.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvanor::client_core::events::awaiting {

// Releases the event (logged at debug level).
void release(App& app, EventLoop& loop, GameEvent& event);

struct KindRange {
  std::uint16_t first;
  std::uint16_t last;  // inclusive
};

inline constexpr KindRange kRanges[] = {
    {262, 262}, {349, 349}, {381, 390}, {409, 415}, {423, 429}, {433, 436}, {438, 442},
};

constexpr std::size_t kind_count() {
  std::size_t n = 0;
  for (const auto r : kRanges) n += static_cast<std::size_t>(r.last - r.first + 1);
  return n;
}

inline constexpr auto kArms = [] {
  std::array<ArmEntry, kind_count()> arms{};
  std::size_t i = 0;
  for (const auto r : kRanges) {
    for (auto kind = r.first; kind <= r.last; ++kind) arms[i++] = ArmEntry{kind, release};
  }
  return arms;
}();

}  // namespace kelvanor::client_core::events::awaiting
