#include <kelvanor/common/seeded_hash.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace seeded_hash_test {
namespace {

using kelvanor::common::draw_hash_seed;
using kelvanor::common::hash_seed;
using kelvanor::common::HashSeed;
using kelvanor::common::SeededHash;
using kelvanor::common::ServerKeyedMap;
using kelvanor::common::ServerKeyedSet;

constexpr std::size_t kKeys = 10'000;

// The bucket count a set settles on for `kKeys` keys: the same for any
// hasher, so multiples of it are what a server would pick to fill one
// bucket of a set that hashes keys as they are.
std::size_t settled_bucket_count() {
  std::unordered_set<std::uint32_t> plain;
  for (std::uint32_t i = 0; i < kKeys; ++i) plain.insert(i);
  return plain.bucket_count();
}

template <class Set>
std::size_t largest_bucket(const Set& set) {
  std::size_t largest = 0;
  for (std::size_t b = 0; b < set.bucket_count(); ++b)
    largest = std::max(largest, set.bucket_size(b));
  return largest;
}

// Keys chosen to share one bucket of the plain hash spread over the buckets
// of the seeded one, for integer keys of every width used and for texts
// that differ only where a server would vary them.
TEST(SeededHash, KeysChosenToCollideSpreadOverTheBuckets) {
  const std::size_t buckets = settled_bucket_count();
  ServerKeyedSet<std::uint32_t> seeded;
  ServerKeyedSet<std::uint64_t> wide;
  ServerKeyedSet<std::int16_t> narrow;
  for (std::size_t i = 0; i < kKeys; ++i) {
    const auto key = static_cast<std::uint32_t>(i * buckets);
    ASSERT_EQ(std::hash<std::uint32_t>{}(key) % buckets, 0u) << "one bucket of the plain hash";
    seeded.insert(key);
    wide.insert(static_cast<std::uint64_t>(i) << 32U);
    narrow.insert(static_cast<std::int16_t>(i * 6));
  }
  ASSERT_EQ(seeded.bucket_count(), buckets);
  // Ten thousand keys in as many buckets: a fair hash's fullest holds
  // about eight.
  EXPECT_LE(largest_bucket(seeded), 16u);
  EXPECT_LE(largest_bucket(wide), 16u);
  EXPECT_LE(largest_bucket(narrow), 16u);

  ServerKeyedSet<std::string> names;
  for (std::size_t i = 0; i < kKeys; ++i) names.insert("Name" + std::to_string(i));
  EXPECT_LE(largest_bucket(names), 16u);
}

// The process draws one seed and keeps it; a fresh draw gives another, and
// the hash of a key depends on the seed.
TEST(SeededHash, TheSeedIsDrawnOnceAndChangesTheHash) {
  EXPECT_EQ(&hash_seed(), &hash_seed());
  const HashSeed one = draw_hash_seed();
  const HashSeed two = draw_hash_seed();
  EXPECT_NE(one, two);
  EXPECT_NE(one, HashSeed{});

  std::size_t same_integers = 0;
  std::size_t same_texts = 0;
  for (std::uint32_t key = 0; key < 1000; ++key) {
    same_integers += SeededHash<std::uint32_t>(one)(key) == SeededHash<std::uint32_t>(two)(key);
    const std::string text = "unit " + std::to_string(key);
    same_texts += SeededHash<std::string>(one)(text) == SeededHash<std::string>(two)(text);
  }
  EXPECT_EQ(same_integers, 0u);
  EXPECT_EQ(same_texts, 0u);
  // The default hasher takes the process's seed.
  EXPECT_EQ(SeededHash<std::uint32_t>{}(7), SeededHash<std::uint32_t>(hash_seed())(7));
}

// A text map is found by any text form; an integer key hashes by its value
// whatever its sign.
TEST(SeededHash, KeysAreFoundByTheirValue) {
  ServerKeyedMap<std::string, int> by_name;
  by_name["Alda"] = 1;
  EXPECT_EQ(by_name.count(std::string_view("Alda")), 1u);
  EXPECT_EQ(by_name.count("Beto"), 0u);
  const SeededHash<std::string> text_hash;
  EXPECT_EQ(text_hash(std::string_view("Alda")), text_hash(std::string("Alda")));

  ServerKeyedMap<std::int16_t, int> items;
  items[-1] = 3;
  items[32767] = 4;
  EXPECT_EQ(items.at(-1), 3);
  EXPECT_EQ(items.at(32767), 4);
  const SeededHash<std::int16_t> narrow;
  EXPECT_NE(narrow(-1), narrow(1));
}

}  // namespace
}  // namespace seeded_hash_test
