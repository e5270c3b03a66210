// The one hasher of every hash map or set whose keys a server chooses (unit,
// account and character ids, item indexes, room ids, names). A plain
// `std::hash` leaves an integer as it is, and a bucket is the key modulo a
// prime, so ids picked as multiples of that prime fall into one bucket and
// every lookup walks all of them. `SeededHash` mixes each key with a seed
// drawn once per process from the system's random source: without the seed
// no choice of ids lands in one bucket more often than chance.
//
// Integers and enumerations are mixed by two multiply-xorshift rounds with
// the seed folded in before each; texts are hashed by XXH3 with the seed;
// the generated enumerations (anything with an `index()`) by their index.
// `ServerKeyedMap` and `ServerKeyedSet` are the containers spelled with it.
//
// A hasher call cannot throw (`noexcept`): the standard containers then
// keep no copy of each key's hash in its node, and the mix is cheaper to
// redo than a node is to make larger. The mix spreads every bit of the key
// over the whole result, which open-addressing tables that place a key by
// its top bits can rely on (`is_avalanching`, server_keyed_flat_map.hpp).
//
// Owns: `HashSeed`, `draw_hash_seed`, `hash_seed`, `SeededHash`,
// `ServerKeyedMap`, `ServerKeyedSet`. Threads: any; the seed is drawn at its
// first use and never changes. Failure: none; where the system's random
// source cannot be read the seed comes from `std::random_device`.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace kelvanor::common {

struct HashSeed {
  std::uint64_t first = 0;
  std::uint64_t second = 0;

  friend bool operator==(const HashSeed&, const HashSeed&) = default;
};

// A fresh seed from the system's random source (each call draws anew).
[[nodiscard]] HashSeed draw_hash_seed();
// The process's seed: drawn at the first call, the same ever after.
[[nodiscard]] const HashSeed& hash_seed();

// The seeded mix of a 64-bit key: a bijection for each seed.
[[nodiscard]] constexpr std::uint64_t mix_key(std::uint64_t key, const HashSeed& seed) noexcept {
  std::uint64_t x = key ^ seed.first;
  x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
  x ^= seed.second;
  x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31U);
}
// The seeded hash of a text's bytes.
[[nodiscard]] std::uint64_t hash_text(std::string_view text, const HashSeed& seed) noexcept;

namespace seeded_hash_detail {
template <class K>
concept Indexed = requires(const K& key) {
  { key.index() } -> std::convertible_to<std::size_t>;
};
template <class K>
concept Integer = std::integral<K> || std::is_enum_v<K>;
}  // namespace seeded_hash_detail

// The hasher: holds the seed it was made with (the process's unless a test
// names one), so a lookup reads no shared state.
template <class K>
class SeededHash {
  static_assert(seeded_hash_detail::Integer<K> || seeded_hash_detail::Indexed<K>,
                "SeededHash takes an integer, an enumeration, a generated enumeration "
                "(index()) or std::string");

 public:
  using is_avalanching = std::true_type;

  SeededHash() : seed_(hash_seed()) {}
  explicit SeededHash(const HashSeed& seed) : seed_(seed) {}

  [[nodiscard]] std::size_t operator()(const K& key) const noexcept {
    if constexpr (seeded_hash_detail::Indexed<K>) {
      return static_cast<std::size_t>(mix_key(static_cast<std::uint64_t>(key.index()), seed_));
    } else {
      // The unsigned form of the same width, so a negative key is not
      // widened with its sign.
      using Underlying = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                                     std::type_identity<K>>::type;
      using Unsigned = std::make_unsigned_t<Underlying>;
      return static_cast<std::size_t>(
          mix_key(static_cast<std::uint64_t>(static_cast<Unsigned>(key)), seed_));
    }
  }

 private:
  HashSeed seed_;
};

// Texts: looked up by any text form without a copy.
template <>
class SeededHash<std::string> {
 public:
  using is_transparent = void;
  using is_avalanching = std::true_type;

  SeededHash() : seed_(hash_seed()) {}
  explicit SeededHash(const HashSeed& seed) : seed_(seed) {}

  [[nodiscard]] std::size_t operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(hash_text(text, seed_));
  }
  [[nodiscard]] std::size_t operator()(const std::string& text) const noexcept {
    return (*this)(std::string_view(text));
  }
  [[nodiscard]] std::size_t operator()(const char* text) const noexcept {
    return (*this)(std::string_view(text));
  }

 private:
  HashSeed seed_;
};

namespace seeded_hash_detail {
// Texts compare with their views; every other key with itself alone, so
// that a lookup by another integer type cannot hash differently from the
// key it should find.
template <class K>
using KeyEqual =
    std::conditional_t<std::is_same_v<K, std::string>, std::equal_to<>, std::equal_to<K>>;
}  // namespace seeded_hash_detail

template <class K, class V>
using ServerKeyedMap = std::unordered_map<K, V, SeededHash<K>, seeded_hash_detail::KeyEqual<K>>;
template <class K>
using ServerKeyedSet = std::unordered_set<K, SeededHash<K>, seeded_hash_detail::KeyEqual<K>>;

}  // namespace kelvanor::common
