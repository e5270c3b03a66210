#include <kelvanor/game/friends.hpp>

#include <gtest/gtest.h>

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
  EXPECT_FALSE(list.friends[0].online);
  EXPECT_TRUE(list.friends[1].online);

  list.upsert(pal("Alt renamed", 1, 12));
  ASSERT_EQ(list.friends.size(), 3u);
  EXPECT_EQ(list.friends[1].name, "Alt renamed");
  EXPECT_FALSE(list.friends[1].online);  // replaced whole
  list.upsert(pal("Cade", 3, 31, true));
  ASSERT_EQ(list.friends.size(), 4u);
  EXPECT_EQ(list.friends[3].name, "Cade");
}

TEST(FriendList, RemovesOnlyTheExactPair) {
  FriendList list;
  list.set_all({pal("Aster", 1, 11), pal("Alt", 1, 12)});
  list.remove(1, 13);  // same account, another character
  ASSERT_EQ(list.friends.size(), 2u);
  list.set_state(1, 13, true);
  EXPECT_FALSE(list.friends[0].online);
  EXPECT_FALSE(list.friends[1].online);
  list.remove(1, 11);
  ASSERT_EQ(list.friends.size(), 1u);
  EXPECT_EQ(list.friends[0].name, "Alt");
}

}  // namespace
}  // namespace friends_test
