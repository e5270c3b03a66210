#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/common/server_keyed_flat_map.hpp>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

extern char** environ;

namespace seeded_hash_test {
namespace {

using kelvanor::common::draw_hash_seed;
using kelvanor::common::hash_seed;
using kelvanor::common::HashSeed;
using kelvanor::common::SeededHash;
using kelvanor::common::ServerKeyedFlatMap;
using kelvanor::common::ServerKeyedMap;
using kelvanor::common::ServerKeyedSet;

// A hasher call that may throw makes the standard containers keep each
// key's hash in its node.
static_assert(noexcept(std::declval<const SeededHash<std::uint32_t>&>()(1U)));
static_assert(noexcept(std::declval<const SeededHash<std::string>&>()(std::string_view("a"))));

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

  // The open-addressing table places a key by its hash's top bits: the
  // same keys spread over its groups of fifteen places too.
  ServerKeyedFlatMap<std::uint32_t, std::uint32_t> flat;
  for (std::size_t i = 0; i < kKeys; ++i) flat.emplace(static_cast<std::uint32_t>(i * buckets), 0);
  const auto bits = static_cast<unsigned>(std::bit_width(flat.bucket_count() / 15) - 1);
  std::unordered_map<std::uint64_t, std::size_t> per_group;
  std::size_t fullest = 0;
  for (const auto& [key, value] : flat) {
    fullest = std::max(fullest, ++per_group[flat.hash_function()(key) >> (64U - bits)]);
  }
  EXPECT_LE(fullest, 48u) << "of " << (1U << bits) << " groups";
}

// Set for a run of this program that another test starts: the file the run
// writes its seed to.
constexpr const char* kSeedOut = "KELVANOR_TEST_HASH_SEED_OUT";

// The part of a run that another test starts: writes the process's seed
// where it was told.
TEST(HashSeed, WrittenWhereARunIsTold) {
  const char* out = std::getenv(kSeedOut);
  if (out == nullptr) GTEST_SKIP() << "only in a run that EachProcessDrawsItsOwn starts";
  std::ofstream(out) << hash_seed().first << ' ' << hash_seed().second << '\n';
}

// Two more runs of this program draw two seeds other than this one's: a
// seed fixed in the program would let a server work out its ids once for
// every player.
TEST(HashSeed, EachProcessDrawsItsOwn) {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  const auto folder =
      std::filesystem::temp_directory_path() / ("seed_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::array<HashSeed, 2> seeds{};
  for (std::size_t run = 0; run < seeds.size(); ++run) {
    const auto out = folder / ("seed" + std::to_string(run));
    std::vector<std::string> env_texts{std::string(kSeedOut) + "=" + out.string()};
    for (char** e = environ; *e != nullptr; ++e) env_texts.emplace_back(*e);
    std::vector<char*> env;
    for (auto& text : env_texts) env.push_back(text.data());
    env.push_back(nullptr);
    std::string program = self.string();
    std::string filter = "--gtest_filter=HashSeed.WrittenWhereARunIsTold";
    std::array<char*, 3> argv{program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(out);
    ASSERT_TRUE(in >> seeds[run].first >> seeds[run].second) << "run " << run << " wrote no seed";
  }
  std::filesystem::remove_all(folder);
  EXPECT_NE(seeds[0], seeds[1]);
  EXPECT_NE(seeds[0], hash_seed());
  EXPECT_NE(seeds[1], hash_seed());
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
