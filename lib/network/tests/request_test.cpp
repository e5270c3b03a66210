#include "sender/request.hpp"

#include <kelvanor/network/sender/request_name.hpp>
#include <kelvanor/network/sender/social_requests.hpp>

#include <gtest/gtest.h>

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>

#include "log_capture.hpp"

namespace kelvanor::network::sender::request_test {
namespace {

using profiling::debug::PacketTrace;
using testing::LogCapture;

TEST(RequestId, TakesTheDeclaredIdOfTheLastBandNotAfterTheVersion) {
  using ZoneEnter = RequestId<packets::PacketCzEnter2>;
  const std::pair<PacketVer, std::uint16_t> cases[] = {
      {0, 0x0072},        {20040725, 0x0072}, {20040726, 0x007e}, {20050109, 0x00f5},
      {20050110, 0x009b}, {20120306, 0x083c}, {20120307, 0x086a}, {4294967295, 0x086a},
  };
  for (const auto& [packetver, id] : cases)
    EXPECT_EQ(ZoneEnter::at(packetver).value(), id) << packetver;
  // A literal is checked against the declaration when it is compiled.
  static_assert(RequestId<packets::PacketChSelectChar>(0x0066).value() == 0x0066);
  static_assert(RequestId<packets::PacketCzEnter2>(0x0436).value() == 0x0436);
}

TEST(IdMeansRequest, AcceptsTheTypeItsTwinOrNoType) {
  const auto& enter = packets::PacketCzEnter2::type_desc();
  EXPECT_TRUE(id_means_request(enter, 0x0072, 20040705));   // itself
  EXPECT_TRUE(id_means_request(enter, 0x0072, 20040704));   // PacketCzEnter
  EXPECT_FALSE(id_means_request(enter, 0x0072, 20040726));  // an item throw there
  EXPECT_TRUE(id_means_request(packets::PacketCzPing::type_desc(), 0x0187, 20120307));
  EXPECT_TRUE(id_means_request(packets::PacketCzRequestTime::type_desc(), 0x007e, 20040704));
  EXPECT_FALSE(id_means_request(packets::PacketPing::type_desc(), 0x0283, 20120307));
}

// Rows: a request's bytes, the version, the name the client knows it by:
// the server's decode table's name, the request's own where the table
// knows it by a twin's, and the builder's where the table does not know
// the id at that version.
TEST(RequestName, NamesTheRequestAsTheClientBuiltIt) {
  const auto invite_2008 = build_party_invite_by_name_packet("Bob", 20080910);
  ASSERT_GE(invite_2008.size(), 2U);
  const struct {
    Bytes bytes;
    PacketVer packetver;
    std::string_view name;
  } rows[] = {
      {{0x66, 0x00, 0x02}, 20120307, "PacketChSelectChar"},
      {{0x72, 0x00}, 20040705, "PacketCzEnter2"},
      {{0x72, 0x00}, 20040704, "PacketCzEnter2"},
      {{0x87, 0x01, 0, 0, 0, 0}, 20120307, "PacketCzPing"},
      {invite_2008, 20080910, "PacketCzPartyJoinReq"},
      {{0x66}, 20120307, ""},
      {{0xff, 0xff}, 20120307, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(request_name(row.bytes, row.packetver), row.name) << row.packetver;
  }
}

TEST(FinishRequest, RefusesAnIdThatMeansAnotherRequest) {
  LogCapture capture(PacketTrace::None, "kelvanor_network::sender");
  // An id the declaration lacks cannot be set through `set_request_id`.
  packets::PacketChSelectChar record;
  record.packet_id = 0x0064;
  record.packet_id_raw = {0x64, 0x00};
  record.char_num = 2;
  EXPECT_TRUE(finish_request("build_test_packet", record, 20120307).empty());
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{"error build_test_packet: not built for packet version "
                                     "20120307: its id 0x6400 means PacketCaLogin there"});

  set_request_id(record, 0x0066);
  EXPECT_EQ(finish_request("build_test_packet", record, 20120307), (Bytes{0x66, 0x00, 0x02}));
}

TEST(VariableLength, TextsAreCutToFitAndOverlongListsAreRefused) {
  const std::string ascii(70000, 'a');
  EXPECT_EQ(fit_text_tail(ascii, 4).size(), 65531u);
  EXPECT_EQ(fit_text_tail("short", 4), "short");
  EXPECT_EQ(fit_text_tail("short", 65535), "");
  EXPECT_EQ(fit_text_tail("short", 70000), "");
  // Three-byte characters: the cut falls before the one that does not fit.
  std::string korean;
  for (int i = 0; i < 30000; ++i) korean += "\xEA\xB0\x80";
  const auto cut = fit_text_tail(korean, 5);
  EXPECT_EQ(cut.size(), 65529u);  // 21843 whole characters
  EXPECT_EQ(cut.size() % 3, 0u);

  LogCapture capture(PacketTrace::None, "kelvanor_network::sender");
  EXPECT_EQ(length_field("build_test_packet", 65535), std::int16_t{-1});
  EXPECT_EQ(length_field("build_test_packet", 4), std::int16_t{4});
  EXPECT_EQ(length_field("build_test_packet", 65536), std::nullopt);
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{
                "error build_test_packet: not built: 65536 bytes do not fit in one message"});
}

}  // namespace
}  // namespace kelvanor::network::sender::request_test
