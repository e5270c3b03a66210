// Names of characters by character id, as the server answers name requests,
// with the requests throttled so that one id is asked for at most once every
// 2.5 seconds.
//
// Owns: `CharNameCache`. Threads: main thread.
// Failure: none; an unknown id has no name. Past the bound a new name
// nobody asked for is not kept (one warning for the cache's lifetime),
// while one asked for takes the place of one nobody asked for.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/keyed_list.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::game {

// A name the server gave, and whether the client had asked for it.
struct CharName {
  std::string name;
  bool asked = false;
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

  // Whether to ask the server for the name of `id` now (client ms); records
  // the request when the answer is yes. Never for id 0 or a known name.
  [[nodiscard]] bool should_request(std::uint32_t id, std::uint64_t now_ms);
  [[nodiscard]] std::optional<std::string_view> get(std::uint32_t id) const;
  // Stores (or replaces) the name and forgets the request. With the bound
  // reached, a name asked for pushes out one nobody asked for; one nobody
  // asked for is then not kept.
  void insert(std::uint32_t id, std::string name);
  void clear();

 private:
  KeyedMap<CharNameTraits> names_;
  // The ids of the names kept that nobody asked for, the newest last: the
  // first to give way to an asked one.
  std::vector<std::uint32_t> unasked_;
  common::ServerKeyedMap<std::uint32_t, std::uint64_t> requests_;
  // While full, the earliest time a sweep of `requests_` can free room.
  std::uint64_t next_sweep_ms_ = 0;
};

}  // namespace kelvanor::game
