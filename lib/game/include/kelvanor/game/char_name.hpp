// Names of characters by character id, as the server answers name requests,
// with the requests throttled so that one id is asked for at most once every
// 2.5 seconds.
//
// Owns: `CharNameCache`. Threads: main thread.
// Failure: none; an unknown id has no name; a new name past the bound is
// not kept (one warning for the cache's lifetime).
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/game/keyed_list.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::game {

// The names by character id: as many as units in view, whose names are
// the ones asked for; only a server sending names of ever new ids unasked
// reaches the bound.
struct CharNameTraits {
  using Key = std::uint32_t;
  using Value = std::string;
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
  // Stores (or replaces) the name and forgets the request.
  void insert(std::uint32_t id, std::string name);
  void clear();

 private:
  KeyedMap<CharNameTraits> names_;
  common::ServerKeyedMap<std::uint32_t, std::uint64_t> requests_;
  // While full, the earliest time a sweep of `requests_` can free room.
  std::uint64_t next_sweep_ms_ = 0;
};

}  // namespace kelvanor::game
