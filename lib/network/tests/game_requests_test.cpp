#include <kelvanor/network/sender/game_requests.hpp>

#include <gtest/gtest.h>

namespace {

using namespace kelvanor::network::sender;
using kelvanor::models::enums::SkillEnum;

TEST(GameRequestMarkers, NameTheBuilderAndCarryEveryArgumentLittleEndian) {
  EXPECT_EQ(build_companion_move_packet(5, 0x0102, 7),
            (RequestBytes{0xFF, 2, 5, 0, 0, 0, 0x02, 0x01, 7, 0}));
  // Same arguments, different builders: the markers differ.
  EXPECT_NE(build_trycapture_packet(9, 1), build_companion_move_to_owner_packet(9, 1));
  const auto skill = SkillEnum::from_id(28);
  ASSERT_TRUE(skill.has_value());
  const auto bytes = build_use_skill_packet(*skill, 3, 9, 1);
  ASSERT_EQ(bytes.size(), 2u + 4 + 2 + 4 + 4);
  EXPECT_EQ(bytes[1], static_cast<std::uint8_t>(PendingRequest::UseSkill));
  EXPECT_EQ(bytes[2], 28);
  EXPECT_EQ(bytes[6], 3);
}

}  // namespace
