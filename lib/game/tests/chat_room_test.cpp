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

// A full registry refuses a new room; once the rooms of a map left behind
// are forgotten, the next map's rooms are kept again.
TEST(ChatRoomRegistry, RoomsForgottenMakeRoomForNewOnes) {
  ChatRoomRegistry rooms;
  const auto bound = static_cast<std::uint32_t>(kelvanor::game::kMaxInView);
  for (std::uint32_t id = 1; id <= bound; ++id) rooms.upsert(ChatRoom{"Sala", id, id, 20, 1, 1});
  rooms.upsert(ChatRoom{"Nova", bound + 1, 1, 20, 1, 1});
  EXPECT_EQ(rooms.get(bound + 1), nullptr);
  ASSERT_EQ(rooms.iter().size(), bound);

  rooms.keep_only([](const ChatRoom& room) { return room.account_id == 7; });
  ASSERT_EQ(rooms.iter().size(), 1U);
  EXPECT_NE(rooms.get(7), nullptr);
  rooms.upsert(ChatRoom{"Nova", bound + 1, 1, 20, 1, 1});
  ASSERT_NE(rooms.get(bound + 1), nullptr);
  EXPECT_EQ(rooms.get(bound + 1)->title, "Nova");
}

}  // namespace
}  // namespace chat_room_test
