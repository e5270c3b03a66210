#include <kelvanor/network/sender/game_requests.hpp>

#include <gtest/gtest.h>

namespace {

using namespace kelvanor::network::sender;
using kelvanor::models::enums::SkillEnum;

TEST(GameRequestMarkers, NameTheBuilderAndCarryEveryArgumentLittleEndian) {
  EXPECT_EQ(build_pickup_item_packet(0x01020304, 20180704),
            (RequestBytes{0xFF, 7, 0x04, 0x03, 0x02, 0x01, 0xE0, 0xEE, 0x33, 0x01}));
  EXPECT_EQ(build_companion_move_packet(5, 0x0102, 7),
            (RequestBytes{0xFF, 2, 5, 0, 0, 0, 0x02, 0x01, 7, 0}));
  // Same arguments, different builders: the markers differ.
  EXPECT_NE(build_contact_npc_packet(9, 1), build_req_buy_frommc_packet(9, 1));
  const auto skill = SkillEnum::from_id(28);
  ASSERT_TRUE(skill.has_value());
  const auto bytes = build_use_skill_packet(*skill, 3, 9, 1);
  ASSERT_EQ(bytes.size(), 2u + 4 + 2 + 4 + 4);
  EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(PendingRequest::UseSkill));
  EXPECT_EQ(bytes[2], 28);
  EXPECT_EQ(bytes[6], 3);
}

// Texts carry their byte length first, lists their entry count.
TEST(GameRequestMarkers, TextsAndListsCarryTheirLength) {
  EXPECT_EQ(build_chat_packet("a : b", 1),
            (RequestBytes{0xFF, 14, 5, 0, 'a', ' ', ':', ' ', 'b', 1, 0, 0, 0}));
  const ShopEntry entries[] = {{1, 0, 0x34, 0x12}, {2, 0, 7, 0}};
  EXPECT_EQ(build_purchase_item_list_packet(entries, 1),
            (RequestBytes{0xFF, 22, 2, 0, 1, 0, 0x34, 0x12, 2, 0, 7, 0, 1, 0, 0, 0}));
  EXPECT_EQ(build_sell_item_list_packet({}, 1), (RequestBytes{0xFF, 23, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(build_npc_input_number_packet(1, -1, 0),
            (RequestBytes{0xFF, 19, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

}  // namespace
