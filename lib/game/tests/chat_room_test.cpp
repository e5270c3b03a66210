#include <kelvanor/game/chat_room.hpp>

#include <gtest/gtest.h>

namespace chat_room_test {
namespace {

using kelvanor::game::chat_room::ChatRoom;
using kelvanor::game::chat_room::ChatRoomRegistry;

TEST(ChatRoomRegistry, OneRoomPerId) {
  ChatRoomRegistry rooms;
  rooms.upsert(ChatRoom{"Trading", 7, 1001, 20, 1, 1});
  rooms.upsert(ChatRoom{"Selling", 8, 1002, 5, 2, 0});
  rooms.upsert(ChatRoom{"Trading again", 7, 1001, 20, 3, 3});

  EXPECT_EQ(rooms.iter().size(), 2u);
  ASSERT_NE(rooms.get(7), nullptr);
  EXPECT_EQ(rooms.get(7)->title, "Trading again");
  EXPECT_EQ(rooms.get(7)->count, 3);
  // The type byte as the server sent it: non-zero is a public room.
  EXPECT_EQ(rooms.get(7)->type, 3);
  EXPECT_TRUE(rooms.get(7)->is_public());
  EXPECT_FALSE(rooms.get(8)->is_public());

  rooms.remove(7);
  rooms.remove(99);
  EXPECT_EQ(rooms.get(7), nullptr);
  EXPECT_EQ(rooms.iter().size(), 1u);
  rooms.clear();
  EXPECT_TRUE(rooms.iter().empty());
}

}  // namespace
}  // namespace chat_room_test
