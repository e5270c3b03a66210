#include <kelvanor/game/friends.hpp>

#include <kelvanor/test_support/log_capture.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace friends_test {
namespace {

using kelvanor::game::friends::Friend;
using kelvanor::game::friends::FriendList;

Friend pal(std::string name, std::uint32_t aid, std::uint32_t gid, bool online = false) {
  return Friend{std::move(name), aid, gid, online};
}

TEST(FriendList, KeyedByAccountAndCharacter) {
  FriendList list;
  list.set_all({pal("Aster", 1, 11), pal("Alt", 1, 12), pal("Brin", 2, 21)});
  EXPECT_EQ(list.index_of(1, 12), 1u);
  EXPECT_EQ(list.index_of(1, 21), std::nullopt);

  list.set_state(1, 12, true);
  EXPECT_FALSE(list.friends()[0].online);
  EXPECT_TRUE(list.friends()[1].online);

  list.upsert(pal("Alt renamed", 1, 12));
  ASSERT_EQ(list.friends().size(), 3u);
  EXPECT_EQ(list.friends()[1].name, "Alt renamed");
  EXPECT_FALSE(list.friends()[1].online);  // replaced whole
  list.upsert(pal("Cade", 3, 31, true));
  ASSERT_EQ(list.friends().size(), 4u);
  EXPECT_EQ(list.friends()[3].name, "Cade");
}

TEST(FriendList, RemovesOnlyTheExactPair) {
  FriendList list;
  list.set_all({pal("Aster", 1, 11), pal("Alt", 1, 12)});
  list.remove(1, 13);  // same account, another character
  ASSERT_EQ(list.friends().size(), 2u);
  list.set_state(1, 13, true);
  EXPECT_FALSE(list.friends()[0].online);
  EXPECT_FALSE(list.friends()[1].online);
  list.remove(1, 11);
  ASSERT_EQ(list.friends().size(), 1u);
  EXPECT_EQ(list.friends()[0].name, "Alt");

  // A pair listed twice is found at its first place and removed whole; the
  // friends after it are found at their new places.
  list.set_all({pal("Aster", 1, 11), pal("Twice", 2, 21), pal("Twice", 2, 21), pal("Cade", 3, 31)});
  EXPECT_EQ(list.index_of(2, 21), 1u);
  list.remove(2, 21);
  ASSERT_EQ(list.friends().size(), 2u);
  EXPECT_EQ(list.index_of(2, 21), std::nullopt);
  EXPECT_EQ(list.index_of(3, 31), 1u);
}

// As many friends as the largest friend list message carries are listed;
// past them a new friend is not, with one warning for the list's lifetime,
// while a listed friend is still found, replaced and removed, and the room
// a removal makes takes a new friend at the end.
TEST(FriendList, HoldsAtMostItsBoundWithOneWarning) {
  kelvanor::test_support::LogCapture capture(spdlog::level::warn);
  // (That the bound is what one full friend list carries is checked with
  // the other lists' bounds, in the keyed list's tests.)
  const auto bound = static_cast<std::uint32_t>(FriendList::kMaxFriends);
  FriendList list;
  for (std::uint32_t i = 0; i < bound; ++i) {
    ASSERT_TRUE(list.upsert(pal("F" + std::to_string(i), 1000 + i, 5000 + i)));
  }
  EXPECT_FALSE(list.upsert(pal("New", 9000, 9001)));
  EXPECT_FALSE(list.upsert(pal("Newer", 9002, 9003)));
  EXPECT_EQ(list.friends().size(), bound);
  EXPECT_EQ(list.index_of(9000, 9001), std::nullopt);

  const std::uint32_t last = bound - 1;
  EXPECT_TRUE(list.upsert(pal("Last renamed", 1000 + last, 5000 + last, true)));
  EXPECT_EQ(list.index_of(1000 + last, 5000 + last), last);
  EXPECT_EQ(list.friends().back().name, "Last renamed");
  list.set_state(1000, 5000, true);
  EXPECT_TRUE(list.friends().front().online);

  list.remove(1000, 5000);
  EXPECT_EQ(list.index_of(1001, 5001), 0u);
  EXPECT_TRUE(list.upsert(pal("New", 9000, 9001)));
  EXPECT_EQ(list.index_of(9000, 9001), last);

  // A whole list longer than the bound keeps its first friends.
  std::vector<Friend> longer;
  for (std::uint32_t i = 0; i < bound + 3; ++i) longer.push_back(pal("L", 7000 + i, 8000 + i));
  list.set_all(std::move(longer));
  EXPECT_EQ(list.friends().size(), bound);
  EXPECT_EQ(list.index_of(7000 + last, 8000 + last), last);
  EXPECT_EQ(list.index_of(7000 + bound, 8000 + bound), std::nullopt);
  EXPECT_EQ(list.index_of(1001, 5001), std::nullopt);

  EXPECT_EQ(capture.texts(spdlog::level::warn),
            std::vector<std::string>{fmt::format(
                "{} friends in the list: New (account 9000, character 9001) and any further new "
                "friend are not listed",
                bound)});
}

}  // namespace
}  // namespace friends_test
