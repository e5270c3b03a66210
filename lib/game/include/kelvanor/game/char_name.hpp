// Names of characters by character id, as the server answers name requests,
// with the requests throttled so that one id is asked for at most once every
// 2.5 seconds.
//
// Owns: `CharNameCache`. Threads: main thread.
// Failure: none; an unknown id has no name. Past the bound a new name
// nobody asked for is not kept (one warning for the cache's lifetime),
// while one asked for takes the place of one nobody asked for, or else of
// the oldest asked one that the last walk of the items no longer met.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/keyed_list.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game {

// A name the server gave, whether the client had asked for it, and the
// last walk of the items that met an item made by it.
struct CharName {
  std::string name;
  bool asked = false;
  std::uint64_t walk = 0;
};

// The names by character id: as many as units in view, whose names are
// the ones asked for; only a server sending names of ever new ids unasked
// reaches the bound.
struct CharNameTraits {
  using Key = std::uint32_t;
  using Value = CharName;
  static constexpr std::size_t kBound = kMaxInView;
  static void warn_full(std::uint32_t refused);
};

class CharNameCache {
 public:
  // At most this many requests are remembered; while that many were made
  // within the last 2.5 seconds, a new id is not asked for.
  static constexpr std::size_t kMaxRequests = kMaxInView;

  // A walk of the items that name their makers begins: each known name it
  // asks about is still needed, and an asked name it does not ask about
  // may give way to a new asked one.
  void begin_walk();
  // The earliest client ms at which an id the walk met and did not ask
  // for could be asked for (its request gone stale, or room made among the
  // requests); none when no such id was met. Until then, and while no name
  // leaves, the same items ask for nothing new.
  [[nodiscard]] std::optional<std::uint64_t> next_due_ms() const;
  // A number that changes when a known name leaves the cache (making room,
  // or `clear`): an item that named it asks for it again.
  [[nodiscard]] std::uint64_t departures() const { return departures_; }
  // How many times `should_request` was called: what the walks of the
  // items cost, for the tests and benchmarks to read.
  [[nodiscard]] std::uint64_t questions() const { return questions_; }
  // Whether to ask the server for the name of `id` now (client ms); records
  // the request when the answer is yes. Never for id 0 or a known name
  // (which the current walk then needs).
  [[nodiscard]] bool should_request(std::uint32_t id, std::uint64_t now_ms);
  [[nodiscard]] std::optional<std::string_view> get(std::uint32_t id) const;
  // Stores (or replaces) the name and forgets the request. With the bound
  // reached, a name asked for pushes out the newest one nobody asked for,
  // or else the oldest asked one the current walk has not needed; one
  // nobody asked for is then not kept.
  void insert(std::uint32_t id, std::string name);
  void clear();
  // The names held, for the checks that what a server picks spreads over
  // them.
  [[nodiscard]] const auto& held_names() const { return names_.items(); }

 private:
  // Makes room for an asked name: true when a name gave way.
  bool make_room_for_asked();

  KeyedMap<CharNameTraits> names_;
  // The ids of the names kept that nobody asked for, the newest last: the
  // first to give way to an asked one.
  std::vector<std::uint32_t> unasked_;
  // The ids of the asked names, the oldest first; 0 marks one that gave
  // way. Before `asked_from_` every entry is needed by the current walk (or
  // gone), so each walk looks at each entry at most once.
  std::vector<std::uint32_t> asked_;
  std::size_t asked_from_ = 0;
  std::size_t asked_gone_ = 0;
  std::uint64_t walk_ = 0;
  // See `next_due_ms`: the least over the ids the walk met; the largest
  // number when none.
  std::uint64_t walk_due_ms_ = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t departures_ = 0;
  std::uint64_t questions_ = 0;
  common::ServerKeyedMap<std::uint32_t, std::uint64_t> requests_;
  // While full, the earliest time a sweep of `requests_` can free room.
  std::uint64_t next_sweep_ms_ = 0;
};

}  // namespace kelvanor::game
