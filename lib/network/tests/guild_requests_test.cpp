#include <kelvanor/network/sender/guild_requests.hpp>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "byte_cases.hpp"
#include "log_capture.hpp"

namespace kelvanor::network::sender::guild_requests_test {
namespace {

using profiling::debug::PacketTrace;
using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

using testing::ByteCase;

// Each builder against its bytes laid out by hand from the message layouts.
TEST(GuildRequests, EncodeTheirLayouts) {
  const ByteCase cases[] = {
      {"make guild", build_make_guild(150001, "Guilda"),
       FixtureWriter().u16(0x165).u32(150001).fixed_text("Guilda", 24).take()},
      {"a name beyond one byte", build_make_guild(1, "\xEA\xB0\x80"),
       FixtureWriter().u16(0x165).u32(1).u8('?').zeros(23).take()},
      {"empty notice", build_guild_notice(42, "", ""),
       FixtureWriter().u16(0x16E).u32(42).zeros(180).take()},
      {"notice cut to its fields",
       build_guild_notice(42, std::string(70, 's'), std::string(130, 'n')),
       FixtureWriter().u16(0x16E).u32(42).fill('s', 59).u8(0).fill('n', 119).u8(0).take()},
      {"expel", build_req_ban_guild(42, 0xFFFFFFFF, 150001, "spam"),
       FixtureWriter()
           .u16(0x15B)
           .u32(42)
           .u32(0xFFFFFFFF)
           .u32(150001)
           .fixed_text("spam", 40)
           .take()},
      {"leave", build_req_leave_guild(42, 0xFFFFFFFF, 150001, "spam"),
       FixtureWriter()
           .u16(0x159)
           .u32(42)
           .u32(0xFFFFFFFF)
           .u32(150001)
           .fixed_text("spam", 40)
           .take()},
      {"answer an invitation", build_ans_join_guild(42, 1),
       FixtureWriter().u16(0x16B).u32(42).u32(1).take()},
      {"answer an alliance", build_ally_guild(7, 0),
       FixtureWriter().u16(0x172).u32(7).u32(0).take()},
      {"ask an alliance", build_req_ally_guild(7, 8, 9),
       FixtureWriter().u16(0x170).u32(7).u32(8).u32(9).take()},
      {"invite", build_req_join_guild(7, 8, 9),
       FixtureWriter().u16(0x168).u32(7).u32(8).u32(9).take()},
      {"menu page", build_req_guild_menu(2), {0x4F, 0x01, 0x02, 0x00, 0x00, 0x00}},
      {"menu interface", build_req_guild_menuinterface(), {0x4D, 0x01}},
      {"emblem", build_req_guild_emblem_img(-1), FixtureWriter().u16(0x151).i32(-1).take()},
      {"member position", build_req_change_memberpos(2000001, 150001, 3),
       FixtureWriter().u16(0x155).u16(16).u32(2000001).u32(150001).i32(3).take()},
      {"disband", build_req_disorganize_guild("Guilda"),
       FixtureWriter().u16(0x15D).fixed_text("Guilda", 40).take()},
      {"enemy", build_req_hostile_guild(7), FixtureWriter().u16(0x180).u32(7).take()},
      {"end a relation", build_req_delete_related_guild(43, 1),
       FixtureWriter().u16(0x183).u32(43).i32(1).take()},
      {"guild chat", build_guild_chat_packet("Ana : olá"),
       FixtureWriter().u16(0x17E).u16(15).text("Ana : olá").u8(0).take()},
      {"empty position table", build_reg_change_guild_positioninfo({}), {0x61, 0x01, 0x04, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(GuildRequests, PositionTableHasOneRecordPerPositionInOrder) {
  const std::vector<game::GuildPosition> positions = {
      {"Mestre", 0, 0x111, 0, 10},
      {"abcdefghijklmnopqrstuvwxyz", 1, 0x1, 1, 0},
      {"", 19, 0, 0xFFFFFFFF, -1},
  };
  const Bytes built = build_reg_change_guild_positioninfo(positions);
  EXPECT_EQ(built, FixtureWriter()
                       .u16(0x161)
                       .u16(124)
                       .i32(0)
                       .i32(0x111)
                       .i32(0)
                       .i32(10)
                       .fixed_text("Mestre", 24)
                       .i32(1)
                       .i32(1)
                       .i32(1)
                       .i32(0)
                       .text("abcdefghijklmnopqrstuvw")
                       .u8(0)
                       .i32(19)
                       .i32(0)
                       .i32(-1)
                       .i32(-1)
                       .zeros(24)
                       .take());
}

TEST(GuildRequests, EmblemImageIsAppendedUnchangedOrNotSentAtAll) {
  Bytes image(1000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
  const Bytes built = build_register_guild_emblem(image);
  ASSERT_EQ(built.size(), 1004u);
  EXPECT_EQ(Bytes(built.begin(), built.begin() + 4), (Bytes{0x53, 0x01, 0xEC, 0x03}));
  EXPECT_EQ(Bytes(built.begin() + 4, built.end()), image);

  const Bytes largest = build_register_guild_emblem(Bytes(65531, 0xAB));
  ASSERT_EQ(largest.size(), 65535u);
  EXPECT_EQ((Bytes{largest[2], largest[3]}), (Bytes{0xFF, 0xFF}));

  // One byte more would wrap the length: nothing is sent, and the log says why.
  LogCapture capture(PacketTrace::None, "kelvanor_network::sender");
  EXPECT_TRUE(build_register_guild_emblem(Bytes(65532, 0xAB)).empty());
  EXPECT_TRUE(build_reg_change_guild_positioninfo(std::vector<game::GuildPosition>(1639)).empty());
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("build_register_guild_emblem"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("build_reg_change_guild_positioninfo"), std::string::npos) << lines[1];
}

TEST(GuildRequests, OverlongGuildChatIsCutAtACharacter) {
  std::string line;
  while (line.size() < 70000) line += "\xE2\x82\xAC";  // three bytes each
  const Bytes built = build_guild_chat_packet(line);
  ASSERT_GT(built.size(), 65530u);
  EXPECT_EQ(built[2] | built[3] << 8, built.size());
  EXPECT_EQ((built.size() - 5) % 3, 0u);
  EXPECT_EQ(built.back(), 0);
}

}  // namespace
}  // namespace kelvanor::network::sender::guild_requests_test
