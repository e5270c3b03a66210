#include <kelvanor/game/chat_room.hpp>

#include <gtest/gtest.h>

namespace chat_room_test {
namespace {

using kelvanor::game::chat_room::ChatRoom;
using kelvanor::game::chat_room::ChatRoomRegistry;

TEST(ChatRoomRegistry, OneRoomPerId) {
  ChatRoomRegistry rooms;
  rooms.upsert(ChatRoom{"Trading", 7, 1001, 20, 1, true});
  rooms.upsert(ChatRoom{"Selling", 8, 1002, 5, 2, false});
  rooms.upsert(ChatRoom{"Trading again", 7, 1001, 20, 3, false});

  EXPECT_EQ(rooms.iter().size(), 2u);
  ASSERT_NE(rooms.get(7), nullptr);
  EXPECT_EQ(rooms.get(7)->title, "Trading again");
  EXPECT_EQ(rooms.get(7)->count, 3);
  EXPECT_FALSE(rooms.get(7)->public_);

  rooms.remove(7);
  rooms.remove(99);
  EXPECT_EQ(rooms.get(7), nullptr);
  EXPECT_EQ(rooms.iter().size(), 1u);
  rooms.clear();
  EXPECT_TRUE(rooms.iter().empty());
}

}  // namespace
}  // namespace chat_room_test
