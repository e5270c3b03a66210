// The map session types as the decoder reaches them: its id and length tables
// agree with the types' own lengths, and a padded request arriving under any
// of its ids is read in the layout of the configured version.

#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace kelvanor::packets::map_session_parse_test {
namespace {

using packets_parser::packet_len;
using packets_parser::parse;

constexpr PacketVer kMaxPv = 4294967295u;

struct IdRange {
  std::uint16_t id;
  PacketVer first;
  PacketVer last;
};

// Every version at which a layout row of either padded request begins or
// ends.
constexpr PacketVer kRowBounds[] = {
    0,        20040704, 20040705, 20040712, 20040713, 20040725, 20040726, 20040808, 20040809,
    20040905, 20040906, 20040919, 20040920, 20041004, 20041005, 20041024, 20041025, 20041128,
    20041129, 20050109, 20050110, 20050508, 20050509, 20050627, 20050628, 20050717, 20050718,
    20050719, 20060326, 20060327, 20070107, 20070108, 20070211, 20070212, 20080826, 20080827,
    20080909, 20080910, 20090407, 20090408, 20101123, 20101124, 20111004, 20111005, 20111101,
    20111102, 20120306, 20120307, kMaxPv};

template <class T>
void expect_padded_type_decoded(const IdRange& range) {
  for (const PacketVer pv : kRowBounds) {
    if (pv < range.first || pv > range.last) continue;
    SCOPED_TRACE(fmt::format("{} id 0x{:04x} at {}", T::type_name(), range.id, pv));
    const std::size_t length = T::base_len_for(pv);
    EXPECT_EQ(packet_len(range.id, pv), length);
    EXPECT_FALSE(packets_parser::is_variable_length(range.id, pv));
    std::vector<std::uint8_t> wire(length, 0);
    wire[0] = static_cast<std::uint8_t>(range.id);
    wire[1] = static_cast<std::uint8_t>(range.id >> 8);
    wire.back() = 0x5A;
    auto decoded = parse(wire, pv);
    ASSERT_TRUE(decoded);
    const T* message = (*decoded)->as_any().template get<T>();
    ASSERT_NE(message, nullptr) << (*decoded)->name();
    EXPECT_EQ(message->packet_id, static_cast<std::int16_t>(range.id));
    EXPECT_EQ(message->raw(), wire);
  }
}

TEST(MapSessionParse, PaddedRequestsUnderEveryIdTheyArriveWith) {
  for (const IdRange& range :
       {IdRange{0x0072, 20040705, 20040725}, IdRange{0x007E, 20040726, 20040905},
        IdRange{0x00F5, 20040906, 20050109}, IdRange{0x009B, 20050110, kMaxPv},
        IdRange{0x0436, 20080910, 20111101}, IdRange{0x083C, 20111102, kMaxPv},
        IdRange{0x086A, 0, kMaxPv}}) {
    expect_padded_type_decoded<PacketCzEnter2>(range);
  }
  for (const IdRange& range :
       {IdRange{0x0887, 0, kMaxPv}, IdRange{0x007E, 20040705, 20040725},
        IdRange{0x00F7, 20040726, 20040905}, IdRange{0x0116, 20040906, 20041128},
        IdRange{0x0089, 20041129, kMaxPv}, IdRange{0x0360, 20101124, 20120306},
        IdRange{0x0817, 20111005, 20120306}}) {
    expect_padded_type_decoded<PacketCzRequestTime>(range);
  }
  EXPECT_EQ(packet_len(0x0072, 20040704), 19u);
  std::vector<std::uint8_t> enter(19, 0);
  enter[0] = 0x72;
  auto fixed = parse(enter, 20040704);
  ASSERT_TRUE(fixed);
  EXPECT_EQ((*fixed)->name(), "PacketCzEnter");
}

TEST(MapSessionParse, FixedTypesHaveTheirLengthAtEveryVersionAndTwinsAreNeverMade) {
  struct Case {
    std::uint16_t id;
    std::string_view name;
    std::size_t length;
  };
  const Case cases[] = {
      {0x0073, "PacketZcAcceptEnter", 11},
      {0x0074, "PacketZcRefuseEnter", 3},
      {0x007D, "PacketCzNotifyActorinit", 2},
      {0x007F, "PacketZcNotifyTime", 6},
      {0x0082, "PacketCzRequestQuit", 2},
      {0x0083, "PacketZcAcceptQuit", 2},
      {0x0084, "PacketZcRefuseQuit", 2},
      {0x008F, "PacketServerEntryAck", 6},
      {0x0091, "PacketZcNpcackMapmove", 22},
      {0x0092, "PacketZcNpcackServermove", 28},
      {0x00B2, "PacketCzRestart", 3},
      {0x00B3, "PacketZcRestartAck", 3},
      {0x0186, "PacketCollectordead", 6},
      {0x0187, "PacketPing", 6},
      {0x0189, "PacketZcNotifyMapinfo", 4},
      {0x018A, "PacketCzReqDisconnect", 4},
      {0x018B, "PacketZcAckReqDisconnect", 4},
      {0x0192, "PacketZcUpdateMapinfo", 24},
      {0x0198, "PacketCzChangeMaptype", 8},
      {0x0199, "PacketZcNotifyMapproperty", 4},
      {0x01D6, "PacketZcNotifyMaptypeproperty2", 4},
      {0x0211, "PacketZhMovePvpworld", 6},
      {0x0283, "PacketZcAid", 6},
      {0x02D5, "PacketZcIsvrDisconnect", 2},
      {0x02EB, "PacketZcAcceptEnter2", 13},
      {0x044A, "PacketCzClientVersion", 6},
      {0x099B, "PacketZcNotifyMapproperty2", 8},
      {0x0B1B, "PacketZcLoadConfirm", 2},
  };
  for (const Case& c : cases) {
    for (const PacketVer pv : {0u, 20050718u, 20120307u, kMaxPv}) {
      SCOPED_TRACE(fmt::format("0x{:04x} at {}", c.id, pv));
      EXPECT_EQ(packet_len(c.id, pv), c.length);
      std::vector<std::uint8_t> wire(c.length, 0);
      wire[0] = static_cast<std::uint8_t>(c.id);
      wire[1] = static_cast<std::uint8_t>(c.id >> 8);
      auto decoded = parse(wire, pv);
      ASSERT_TRUE(decoded);
      EXPECT_EQ((*decoded)->name(), c.name);
      EXPECT_EQ((*decoded)->base_len(pv), c.length);
    }
  }

  // The values list is framed by its own length field.
  for (const PacketVer pv : {0u, kMaxPv}) {
    EXPECT_TRUE(packets_parser::is_variable_length(0x02E7, pv));
    auto property = parse(std::vector<std::uint8_t>{0xE7, 0x02, 10, 0, 1, 0, 7, 0, 0, 0}, pv);
    ASSERT_TRUE(property);
    EXPECT_EQ((*property)->name(), "PacketZcMapproperty");
  }
  // Past its time-request band, 0x0360 is another message, never the fixed twin.
  for (const PacketVer pv : {0u, 20101124u, 20120307u, kMaxPv}) {
    EXPECT_NE(packets_parser::decoded_type(0x0360, pv), &PacketCzRequestTime2::type_desc()) << pv;
  }
  EXPECT_EQ(packets_parser::decoded_type(0x0187, 0)->name, "PacketPing");
  EXPECT_EQ(packets_parser::decoded_type("0x1B0B", 0), &PacketZcLoadConfirm::type_desc());
}

}  // namespace
}  // namespace kelvanor::packets::map_session_parse_test
