#include <kelvanor/game/keyed_list.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keyed_list_test {
namespace {

using kelvanor::game::KeyedList;
using kelvanor::game::KeyedMap;

// The ids each warning named, oldest first.
std::vector<std::uint32_t> list_warnings;
std::vector<std::uint32_t> map_warnings;

struct Row {
  std::uint32_t id = 0;
  std::string text;
};

struct ThreeRows {
  using Row = keyed_list_test::Row;
  using Key = std::uint32_t;
  static constexpr std::size_t kBound = 3;
  static Key key_of(const Row& row) { return row.id; }
  static void warn_full(const Row& refused) { list_warnings.push_back(refused.id); }
};

struct ThreeValues {
  using Key = std::uint32_t;
  using Value = std::string;
  static constexpr std::size_t kBound = 3;
  static void warn_full(std::uint32_t refused) { map_warnings.push_back(refused); }
};

// A change that gives a row another key moves the index with it, whether
// one row changes or all; the bound holds through every way in.
TEST(KeyedList, IndexFollowsChangedKeysAndTheBoundHolds) {
  list_warnings.clear();
  KeyedList<ThreeRows> list{{1, "a"}, {2, "b"}};
  EXPECT_TRUE(list.update(2, [](Row& row) { row.id = 7; }));
  EXPECT_EQ(list.index_of(2), std::nullopt);
  EXPECT_EQ(list.index_of(7), 1u);
  list.update_all([](Row& row) { row.id += 10; });
  EXPECT_EQ(list.index_of(11), 0u);
  EXPECT_EQ(list.index_of(17), 1u);
  EXPECT_FALSE(list.update(1, [](Row& row) { row.text = "gone"; }));

  EXPECT_TRUE(list.append({20, "c"}));
  EXPECT_FALSE(list.append({21, "d"}));
  EXPECT_FALSE(list.upsert({22, "e"}));
  EXPECT_TRUE(list.upsert({20, "c2"}));
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.find(20)->text, "c2");
  list.assign({{1, "x"}, {2, "y"}, {3, "z"}, {4, "w"}});
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.index_of(4), std::nullopt);
  EXPECT_EQ(list_warnings, std::vector<std::uint32_t>{21}) << "one warning for the lifetime";
}

// A held key is replaced past the bound; a new one is refused, by either
// insert, until a removal makes room.
TEST(KeyedMap, RefusesNewKeysPastTheBound) {
  map_warnings.clear();
  KeyedMap<ThreeValues> map;
  for (std::uint32_t key = 1; key <= 3; ++key) EXPECT_TRUE(map.insert_or_assign(key, "v"));
  EXPECT_FALSE(map.insert_or_assign(4, "v"));
  EXPECT_EQ(map.try_emplace(5), nullptr);
  EXPECT_TRUE(map.insert_or_assign(2, "w"));
  EXPECT_EQ(map.at(2), "w");
  ASSERT_NE(map.try_emplace(3), nullptr);
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map.erase_if([](const auto& entry) { return entry.first == 1; }), 1u);
  EXPECT_NE(map.try_emplace(5), nullptr);
  EXPECT_TRUE(map.contains(5));
  EXPECT_EQ(map_warnings, std::vector<std::uint32_t>{4}) << "one warning for the lifetime";
}

}  // namespace
}  // namespace keyed_list_test
