#include <kelvanor/game/chat_room.hpp>
#include <kelvanor/game/friends.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/keyed_list.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/packets/lengths.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/friend_family.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/guild_membership.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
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

template <std::size_t Bound>
struct BoundedRows {
  using Row = keyed_list_test::Row;
  using Key = std::uint32_t;
  static constexpr std::size_t kBound = Bound;
  static Key key_of(const Row& row) { return row.id; }
  static void warn_full(const Row& refused) { list_warnings.push_back(refused.id); }
};
using ThreeRows = BoundedRows<3>;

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

using SixtyFourRows = BoundedRows<64>;
using FullList = KeyedList<SixtyFourRows>;

// The list against a plain vector of the rows it should hold: the same rows
// in the same order, each key found at its first row, and none of `gone`.
void expect_matches(const FullList& list, const std::vector<Row>& model,
                    const std::vector<std::uint32_t>& gone, const std::string& step) {
  ASSERT_EQ(list.size(), model.size()) << step;
  for (std::size_t i = 0; i < model.size(); ++i) {
    EXPECT_EQ(list[i].id, model[i].id) << step << ", row " << i;
    EXPECT_EQ(list[i].text, model[i].text) << step << ", row " << i;
    const auto first = std::find_if(model.begin(), model.end(),
                                    [&](const Row& row) { return row.id == model[i].id; });
    EXPECT_EQ(list.index_of(model[i].id), static_cast<std::size_t>(first - model.begin()))
        << step << ", key " << model[i].id;
  }
  for (const std::uint32_t key : gone) {
    if (std::none_of(model.begin(), model.end(), [key](const Row& row) { return row.id == key; })) {
      EXPECT_EQ(list.find(key), nullptr) << step << ", key " << key;
    }
  }
  EXPECT_EQ(std::vector<Row>(list.begin(), list.end()).size(), model.size()) << step;
}

// A full list emptied one key at a time in several orders (from the front,
// from the back, from the middle outward, alternating ends), with keys held
// once and keys held by several rows, refilled between removals: after each
// change the order and every lookup are those of a plain vector.
TEST(KeyedList, RemovalsKeepTheOrderAndEveryLookup) {
  struct Case {
    const char* name;
    std::uint32_t distinct_keys;  // row i has key i % distinct_keys
    // Which of the remaining keys (in the model's order) goes next.
    std::size_t (*pick)(std::size_t remaining, std::size_t step);
  };
  const Case cases[] = {
      {"front", 64, [](std::size_t, std::size_t) { return std::size_t{0}; }},
      {"back", 64, [](std::size_t n, std::size_t) { return n - 1; }},
      {"middle", 64, [](std::size_t n, std::size_t) { return n / 2; }},
      {"alternating ends", 64,
       [](std::size_t n, std::size_t step) { return step % 2 == 0 ? std::size_t{0} : n - 1; }},
      {"near the front", 64, [](std::size_t n, std::size_t) { return n / 4; }},
      {"scattered", 64, [](std::size_t n, std::size_t step) { return (step * 37 + 11) % n; }},
      {"shared keys from the front", 20, [](std::size_t, std::size_t) { return std::size_t{0}; }},
      {"shared keys from the back", 20, [](std::size_t n, std::size_t) { return n - 1; }},
      {"shared keys from the middle", 20, [](std::size_t n, std::size_t) { return n / 2; }},
  };
  for (const auto& c : cases) {
    FullList list;
    std::vector<Row> model;
    for (std::uint32_t i = 0; i < SixtyFourRows::kBound; ++i) {
      const Row row{100 + i % c.distinct_keys, "row " + std::to_string(i)};
      ASSERT_TRUE(list.append(row)) << c.name;
      model.push_back(row);
    }
    ASSERT_TRUE(list.full()) << c.name;
    std::vector<std::uint32_t> gone;
    for (std::size_t step = 0; !model.empty(); ++step) {
      const std::uint32_t key = model[c.pick(model.size(), step)].id;
      const auto held = static_cast<std::size_t>(std::count_if(
          model.begin(), model.end(), [key](const Row& row) { return row.id == key; }));
      std::erase_if(model, [key](const Row& row) { return row.id == key; });
      gone.push_back(key);
      const std::string where = std::string(c.name) + ", step " + std::to_string(step);
      ASSERT_EQ(list.remove(key), held) << where;
      EXPECT_EQ(list.remove(key), 0u) << where;
      expect_matches(list, model, gone, where);
      // Every fifth step a row comes back at the end, so removals meet
      // rows added after earlier ones.
      if (step % 5 == 4) {
        const Row back{key, "again " + std::to_string(step)};
        ASSERT_TRUE(list.append(back)) << where;
        model.push_back(back);
        expect_matches(list, model, gone, where + " (added again)");
      }
    }
    EXPECT_TRUE(list.empty()) << c.name;
  }
}

// A row that counts every copy and move made of it, to see how many rows a
// removal shifts.
struct CountedRow {
  static inline std::size_t moves = 0;
  std::uint32_t id = 0;

  explicit CountedRow(std::uint32_t key) : id(key) {}
  CountedRow(const CountedRow& other) : id(other.id) { ++moves; }
  CountedRow(CountedRow&& other) noexcept : id(other.id) { ++moves; }
  CountedRow& operator=(const CountedRow& other) {
    id = other.id;
    ++moves;
    return *this;
  }
  CountedRow& operator=(CountedRow&& other) noexcept {
    id = other.id;
    ++moves;
    return *this;
  }
  ~CountedRow() = default;
};

struct CountedRows {
  using Row = CountedRow;
  using Key = std::uint32_t;
  static constexpr std::size_t kBound = 4096;
  static Key key_of(const Row& row) { return row.id; }
  static void warn_full(const Row& /*refused*/) {}
};

// A full list emptied one row at a time, in an order the server could
// pick: all its removals together move no more rows than a small multiple
// of the list (a hole is left and closed up later), wherever the rows lie;
// the rows left keep their order throughout.
TEST(KeyedList, RemovalsMoveAConstantShareOfTheRowsWhateverTheOrder) {
  constexpr auto kRows = static_cast<std::uint32_t>(CountedRows::kBound);
  using Order = std::function<std::vector<std::uint32_t>()>;
  const auto places = [] {
    std::vector<std::uint32_t> all(kRows);
    for (std::uint32_t i = 0; i < kRows; ++i) all[i] = i;
    return all;
  };
  struct Case {
    const char* name;
    Order order;  // the keys in the order they go
  };
  const Case cases[] = {
      {"front", places},
      {"back",
       [&] {
         auto keys = places();
         std::reverse(keys.begin(), keys.end());
         return keys;
       }},
      {"always the middle",
       [&] {
         auto left = places();
         std::vector<std::uint32_t> keys;
         while (!left.empty()) {
           const auto middle = left.begin() + static_cast<std::ptrdiff_t>(left.size() / 2);
           keys.push_back(*middle);
           left.erase(middle);
         }
         return keys;
       }},
      {"shuffled",
       [&] {
         auto keys = places();
         std::shuffle(keys.begin(), keys.end(), std::mt19937(303));
         return keys;
       }},
  };
  for (const auto& c : cases) {
    KeyedList<CountedRows> list;
    for (std::uint32_t i = 0; i < kRows; ++i) ASSERT_TRUE(list.append(CountedRow(i))) << c.name;
    const auto keys = c.order();
    std::vector<bool> gone(kRows, false);
    CountedRow::moves = 0;
    for (std::size_t step = 0; step < keys.size(); ++step) {
      ASSERT_EQ(list.remove(keys[step]), 1u) << c.name << ", step " << step;
      gone[keys[step]] = true;
      // Now and then the rows left are read back in order.
      if (step % 512 == 0) {
        std::uint32_t expected = 0;
        for (const CountedRow& row : list) {
          while (gone[expected]) ++expected;
          ASSERT_EQ(row.id, expected) << c.name << ", step " << step;
          EXPECT_EQ(list.find(row.id), &row) << c.name << ", step " << step;
          ++expected;
        }
      }
    }
    EXPECT_TRUE(list.empty()) << c.name;
    EXPECT_LE(CountedRow::moves, 2 * std::size_t{kRows}) << c.name;
  }
}

// A list that adds at the back and removes at the front, a million times
// over: its storage stays within a constant of the rows it holds.
TEST(KeyedList, AQueueThroughTheListKeepsItsStorageBounded) {
  constexpr std::uint32_t kHeld = 100;
  KeyedList<BoundedRows<kHeld>> queue;
  for (std::uint32_t i = 0; i < kHeld; ++i) ASSERT_TRUE(queue.append({i, "queued"}));
  std::size_t most = 0;
  for (std::uint32_t i = kHeld; i < 1'000'000 + kHeld; ++i) {
    ASSERT_EQ(queue.remove(queue.front().id), 1u);
    ASSERT_TRUE(queue.append({i, "queued"}));
    most = std::max(most, queue.capacity());
  }
  EXPECT_EQ(queue.size(), kHeld);
  EXPECT_EQ(queue.front().id, 1'000'000u);
  EXPECT_EQ(queue.find(1'000'000 + kHeld - 1)->id, 1'000'000 + kHeld - 1);
  EXPECT_LE(most, 4 * kHeld + 64);
}

struct IndexRows {
  using Row = std::pair<std::int16_t, int>;
  using Key = std::int16_t;
  static constexpr std::size_t kBound = 65'536;
  static Key key_of(const Row& row) { return row.first; }
  static void warn_full(const Row& /*refused*/) {}
};

// Item indices are 16-bit and found through a table indexed by the index
// itself: every corner of the range finds its own row, before and after
// a removal, and a key never held finds nothing.
TEST(KeyedList, SixteenBitKeysFindTheirRowsOverTheWholeRange) {
  const std::int16_t keys[] = {-32768, -32767, -257, -256, -1, 0, 1, 255, 256, 32767};
  KeyedList<IndexRows> list;
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
    ASSERT_TRUE(list.append({keys[i], i}));
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
    ASSERT_NE(list.find(keys[i]), nullptr) << keys[i];
    EXPECT_EQ(list.find(keys[i])->second, i) << keys[i];
  }
  for (const std::int16_t absent : {-32766, -2, 2, 254, 257, 32766}) {
    EXPECT_EQ(list.find(absent), nullptr) << absent;
  }
  EXPECT_EQ(list.remove(-1), 1u);
  EXPECT_EQ(list.find(-1), nullptr);
  EXPECT_EQ(list.remove(-1), 0u);
  EXPECT_TRUE(list.append({-1, 99}));
  EXPECT_EQ(list.find(-1)->second, 99);
  EXPECT_EQ(list.back().second, 99);
  EXPECT_EQ(list.index_of(0), 4u);
}

// A row given another key, where its old key or its new one is held by
// other rows too: the old key finds its next row, the new key its first.
TEST(KeyedList, AChangedKeyAmongSharedKeysFindsTheFirstRows) {
  FullList list{{1, "a"}, {2, "b"}, {1, "c"}, {3, "d"}, {1, "e"}};
  ASSERT_EQ(list.remove(3), 1u);
  EXPECT_TRUE(list.update(1, [](Row& row) { row.id = 2; }));
  EXPECT_EQ(list.index_of(1), 2u);
  EXPECT_EQ(list.index_of(2), 0u);
  EXPECT_TRUE(list.upsert({1, "c2"}));
  EXPECT_EQ(list[2].text, "c2");
  EXPECT_TRUE(list.update(2, [](Row& row) { row.id = 9; }));
  EXPECT_EQ(list.index_of(2), 1u);
  EXPECT_EQ(list.index_of(9), 0u);
  EXPECT_EQ(list.remove(1), 2u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.index_of(9), 0u);
  EXPECT_EQ(list.index_of(2), 1u);
  EXPECT_EQ(list.remove_if([](const Row& row) { return row.id == 9; }), 1u);
  EXPECT_EQ(list.index_of(2), 0u);
  const std::vector<Row> taken = list.take_rows();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].text, "b");
  EXPECT_TRUE(list.empty());
}

// The length of a message of `Message` whose list `member` holds `count`
// records, as the message writer writes it at `packetver`.
template <class Message, class Record>
std::size_t written_length(std::vector<Record> Message::*member, std::size_t count,
                           kelvanor::packets::PacketVer packetver) {
  Message message(packetver);
  message.*member = std::vector<Record>(count);
  message.fill_raw_with_packetver(packetver);
  return message.raw().size();
}

// Each list a server's list message fills holds as many entries as the
// longest such message carries: that many records fit in the largest
// message the writer makes, one more does not.
TEST(KeyedList, EachServerListHoldsOneFullMessage) {
  namespace pk = kelvanor::packets;
  using LengthOf = std::function<std::size_t(std::size_t count)>;
  struct Case {
    const char* name;
    std::size_t bound;
    LengthOf length_of;
  };
  const Case cases[] = {
      {"friends", kelvanor::game::friends::FriendRows::kBound,
       [](std::size_t n) { return written_length(&pk::PacketZcFriendsList::friend_list, n, 0); }},
      {"party members", kelvanor::game::party::PartyRows::kBound,
       [](std::size_t n) { return written_length(&pk::PacketZcGroupList::group_info, n, 0); }},
      {"chat room members", kelvanor::game::ChatRoomMemberRows::kBound,
       [](std::size_t n) { return written_length(&pk::PacketZcEnterRoom::member_list, n, 0); }},
      {"guild positions", kelvanor::game::guild::PositionRows::kBound,
       [](std::size_t n) { return written_length(&pk::PacketZcPositionInfo::member_info, n, 0); }},
      {"related guilds", kelvanor::game::guild::RelationRows::kBound,
       [](std::size_t n) {
         return written_length(&pk::PacketZcMyguildBasicInfo::related_guild_list, n, 0);
       }},
      // The shorter records of the later layout.
      {"expelled members", kelvanor::game::guild::BanRows::kBound,
       [](std::size_t n) { return written_length(&pk::PacketZcBanList::ban_list, n, 20100803); }},
  };
  for (const auto& c : cases) {
    EXPECT_LE(c.length_of(c.bound), pk::kLargestMessageBytes) << c.name;
    EXPECT_GT(c.length_of(c.bound + 1), pk::kLargestMessageBytes) << c.name;
  }
  // The expelled members' longer layout carries fewer.
  EXPECT_GT(written_length(&pk::PacketZcBanList::ban_list, kelvanor::game::guild::BanRows::kBound,
                           20100802),
            pk::kLargestMessageBytes);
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
