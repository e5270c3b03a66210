#include <kelvanor/network/helpers.hpp>
#include <kelvanor/network/session.hpp>

#include <gtest/gtest.h>

namespace kelvanor::network::session_test {
namespace {

TEST(IpU32ToString, PrintsTheWireBytesInOrder) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0.0.0.0"},
      {0xffffffff, "255.255.255.255"},
      {0x0100007f, "127.0.0.1"},
      {0x0a01a8c0, "192.168.1.10"},
  };
  for (const auto& [ip, text] : cases) EXPECT_EQ(helpers::ip_u32_to_string(ip), text);
}

TEST(Session, StoreZoneInfoReplacesOnlyTheCharacterAndMap) {
  Session session;
  session.map_name = "prontera";
  session.char_server_addr = "127.0.0.1:6121";
  session.packetver = 20120307;
  session.account_id = 2000001;
  session.auth_code = 0xdeadbeef;
  session.user_level = 3;
  session.sex = 1;
  Session expected = session;
  session.store_zone_info(150001, "geffen");
  expected.char_id = 150001;
  expected.map_name = "geffen";
  EXPECT_EQ(session.map_name, expected.map_name);
  EXPECT_EQ(session.char_id, expected.char_id);
  EXPECT_EQ(session.char_server_addr, expected.char_server_addr);
  EXPECT_EQ(session.packetver, expected.packetver);
  EXPECT_EQ(session.account_id, expected.account_id);
  EXPECT_EQ(session.auth_code, expected.auth_code);
  EXPECT_EQ(session.user_level, expected.user_level);
  EXPECT_EQ(session.sex, expected.sex);
}

}  // namespace
}  // namespace kelvanor::network::session_test
