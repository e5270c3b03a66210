#include <kelvanor/network/sender/session_requests.hpp>

#include <gtest/gtest.h>

#include "byte_cases.hpp"

#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

namespace kelvanor::network::sender::session_requests_test {
namespace {

using packets::PacketVer;
using test_support::FixtureWriter;
using Bytes = std::vector<std::uint8_t>;

constexpr PacketVer kPacketVer = 20120307;

Session entered_session(PacketVer packetver) {
  Session session;
  session.packetver = packetver;
  session.account_id = 2000001;
  session.auth_code = 0x89abcdef;  // above i32's range: the bits are kept
  session.user_level = 5;
  session.sex = 1;
  session.store_zone_info(150001, "prontera");
  return session;
}

using testing::ByteCase;

// Each builder against its bytes laid out by hand from the message layouts.
TEST(SessionRequests, EncodeTheirLayouts) {
  const ByteCase cases[] = {
      {"login", build_login_packet("player", "pw", kPacketVer),
       FixtureWriter()
           .bytes({0x64, 0x00, 0x14, 0x00, 0x00, 0x00})
           .text("player")
           .zeros(18)
           .text("pw")
           .zeros(22)
           .u8(0)
           .take()},
      {"login with a 30-character name", build_login_packet(std::string(30, 'n'), "", kPacketVer),
       FixtureWriter().u16(0x64).u32(20).fill('n', 23).zeros(1).zeros(24).u8(0).take()},
      {"character server enter", build_char_enter_packet(entered_session(kPacketVer)),
       FixtureWriter().u16(0x65).u32(2000001).u32(0x89abcdef).u32(5).u16(0).u8(1).take()},
      {"select character", build_select_char_packet(2, kPacketVer), {0x66, 0x00, 0x02}},
      {"make character", build_make_char_packet("Ana", 1, 7, 3, kPacketVer),
       FixtureWriter().u16(0x0970).fixed_text("Ana", 24).u8(1).u16(3).u16(7).take()},
      {"make character with stats",
       build_make_char_with_stats_packet("Ana", 9, 8, 7, 6, 5, 4, 2, 7, 3, kPacketVer),
       FixtureWriter()
           .u16(0x0067)
           .fixed_text("Ana", 24)
           .bytes({9, 8, 7, 6, 5, 4})
           .u8(2)
           .u16(3)
           .u16(7)
           .take()},
      {"delete reserve", build_delete_char_reserve_packet(150001, kPacketVer),
       FixtureWriter().u16(0x0827).u32(150001).take()},
      {"delete confirm", build_delete_char_confirm_packet(150001, "1990-05-17", kPacketVer),
       FixtureWriter().u16(0x0829).u32(150001).text("900517").take()},
      {"delete cancel", build_delete_char_cancel_packet(150001, kPacketVer),
       FixtureWriter().u16(0x082b).u32(150001).take()},
      {"select accessible map",
       build_select_accessible_map_packet(1, 3, kPacketVer),
       {0x41, 0x08, 0x01, 0x03}},
      {"character server ping",
       build_char_ping_packet(123, kPacketVer),
       {0x87, 0x01, 0x7b, 0x00, 0x00, 0x00}},
      {"zone enter", build_zone_enter_packet(entered_session(kPacketVer)),
       FixtureWriter().u16(0x086a).u32(2000001).u32(150001).u32(0x89abcdef).u32(0).u8(1).take()},
      {"map loaded", build_map_loaded_packet(kPacketVer), {0x7d, 0x00}},
      {"time request",
       build_request_time_packet(0x01020304, 20101124),
       {0x60, 0x03, 0x04, 0x03, 0x02, 0x01}},
      {"disconnect", build_req_disconnect_packet(kPacketVer), {0x8a, 0x01, 0x00, 0x00}},
      {"restart", build_restart_packet(kPacketVer), {0xb2, 0x00, 0x01}},
      {"return to save point", build_return_savepoint_packet(kPacketVer), {0xb2, 0x00, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(SessionRequests, ZoneEnterIdAndLayoutFollowTheSessionsVersion) {
  const std::pair<PacketVer, std::uint16_t> cases[] = {
      {20130320, 0x086a}, {20120307, 0x086a}, {20120306, 0x083c}, {20040725, 0x0072},
      {20080910, 0x0436}, {20040726, 0x007e}, {0, 0x0072},
  };
  for (const auto& [packetver, id] : cases) {
    const Bytes bytes = build_zone_enter_packet(entered_session(packetver));
    ASSERT_GE(bytes.size(), 2u) << packetver;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, id) << packetver;
    EXPECT_EQ(bytes.size(), packets::PacketCzEnter2::base_len_for(packetver)) << packetver;
    const auto decoded = packets::PacketCzEnter2::from(bytes, packetver);
    ASSERT_TRUE(decoded) << packetver;
    EXPECT_EQ(decoded->aid, 2000001u);
    EXPECT_EQ(decoded->gid, 150001u);
    EXPECT_EQ(static_cast<std::uint32_t>(decoded->auth_code), 0x89abcdefu);
    EXPECT_EQ(decoded->client_time, 0u);
    EXPECT_EQ(decoded->sex, 1);
  }
}

TEST(SessionRequests, TimeRequestIdChangesOnItsDate) {
  for (const auto& [packetver, id] :
       {std::pair<PacketVer, std::uint16_t>{20101123, 0x0089}, {20101124, 0x0360}}) {
    const Bytes bytes = build_request_time_packet(77, packetver);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, id) << packetver;
    EXPECT_EQ(bytes.size(), packets::PacketCzRequestTime::base_len_for(packetver)) << packetver;
    const auto decoded = packets::PacketCzRequestTime::from(bytes, packetver);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->client_time, 77u);
  }
}

TEST(SessionRequests, ZoneEnterBeforeTheZoneNoticeCarriesNoCharacter) {
  Session session;
  session.packetver = kPacketVer;
  session.account_id = 2000001;
  const Bytes bytes = build_zone_enter_packet(session);
  const auto decoded = packets::PacketCzEnter2::from(bytes, kPacketVer);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->gid, 0u);
  EXPECT_EQ(decoded->aid, 2000001u);
}

}  // namespace
}  // namespace kelvanor::network::sender::session_requests_test
