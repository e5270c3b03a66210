#include <kelvanor/network/framing.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "log_capture.hpp"

namespace kelvanor::network::framing_test {
namespace {

using packets::PacketVer;
using profiling::debug::PacketTrace;
using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

constexpr PacketVer kPacketVer = 20120307;

std::vector<std::string> names_of(const Messages& messages) {
  std::vector<std::string> names;
  for (const auto& message : messages) names.emplace_back(message->name());
  return names;
}

// Every read through one framing object; the names of all messages returned.
std::vector<std::string> receive_all(Framing& framing, const std::vector<Bytes>& reads) {
  std::vector<std::string> names;
  for (const auto& read : reads) {
    for (auto& name : names_of(framing.receive(read, kPacketVer))) names.push_back(name);
  }
  return names;
}

// The protocol's types, except that the id 0x006c has none.
const packets::TypeDesc* without_0x006c(std::uint16_t id, PacketVer packetver) {
  return id == 0x006c ? nullptr : packets::packets_parser::decoded_type(id, packetver);
}

struct FramingCase {
  const char* name;
  std::vector<Bytes> reads;
  std::vector<std::string> messages;
  Bytes left;  // what stays buffered
  std::vector<std::string> lines;
  TypeLookup type_lookup = nullptr;
};

// 0x006c (3 bytes) and 0x0283 (6 bytes) are fixed-length, 0x01f1 carries its
// own length and needs at least one byte of text, 0xffff has no length.
std::vector<FramingCase> framing_cases() {
  return {
      {"OneByteWaits",
       {{0x6c}},
       {},
       {0x6c},
       {"info TCP read: 1 bytes, buffer_total=1, first_16=[6c]",
        "info partial header (1 bytes), awaiting more"}},
      {"VariableIdWithThreeBytesWaits",
       {{0xf1, 0x01, 0x08}},
       {},
       {0xf1, 0x01, 0x08},
       {"info TCP read: 3 bytes, buffer_total=3, first_16=[f1, 01, 08]",
        "info partial header (3 bytes), awaiting more"}},
      {"VariableLengthBelowFourSkipsFour",
       {{0xf1, 0x01, 0x02, 0x00, 0x6c, 0x00, 0x07}},
       {"PacketHcRefuseEnter"},
       {},
       {"info TCP read: 7 bytes, buffer_total=7, first_16=[f1, 01, 02, 00, 6c, 00, 07]",
        "info skipping unknown packet 0xf101 (4 bytes), buffer_remaining=7",
        "debug unknown packet dump: [f1, 01, 02, 00]",
        "info recv PacketHcRefuseEnter (3 bytes, remaining=3)"}},
      {"UnknownIdSkipsItsPlausibleLength",
       {FixtureWriter().u16(0xffff).u16(10).fill(0xee, 6).bytes({0x6c, 0x00}).take()},
       {},
       {0x6c, 0x00},
       {"info TCP read: 12 bytes, buffer_total=12, first_16=[ff, ff, 0a, 00, ee, ee, ee, ee, ee, "
        "ee, 6c, 00]",
        "info skipping unknown packet 0xffff (10 bytes), buffer_remaining=12",
        "debug unknown packet dump: [ff, ff, 0a, 00, ee, ee, ee, ee, ee, ee]",
        "info packet 0x6c00 needs 3 bytes, have 2 \u2014 awaiting more"}},
      {"UnknownIdWithALengthBeyondTheBufferSkipsFour",
       {{0xff, 0xff, 0x14, 0x00, 0xff, 0xff, 0x02, 0x00, 0x6c, 0x00, 0x05, 0x6c}},
       {"PacketHcRefuseEnter"},
       {0x6c},
       {"info TCP read: 12 bytes, buffer_total=12, first_16=[ff, ff, 14, 00, ff, ff, 02, 00, 6c, "
        "00, 05, 6c]",
        "info skipping unknown packet 0xffff (4 bytes), buffer_remaining=12",
        "debug unknown packet dump: [ff, ff, 14, 00]",
        // The same id again: reported at info level once.
        "debug skipping unknown packet 0xffff (4 bytes), buffer_remaining=8",
        "debug unknown packet dump: [ff, ff, 02, 00]",
        "info recv PacketHcRefuseEnter (3 bytes, remaining=4)",
        "info partial header (1 bytes), awaiting more"}},
      {"UnknownIdWithThreeBytesSkipsThem",
       {{0xff, 0xff, 0x0a}},
       {},
       {},
       {"info TCP read: 3 bytes, buffer_total=3, first_16=[ff, ff, 0a]",
        "info skipping unknown packet 0xffff (3 bytes), buffer_remaining=3",
        "debug unknown packet dump: [ff, ff, 0a]"}},
      {"MessageAcrossTwoReads",
       {{0x6c, 0x00}, {0x09}},
       {"PacketHcRefuseEnter"},
       {},
       {"info TCP read: 2 bytes, buffer_total=2, first_16=[6c, 00]",
        "info packet 0x6c00 needs 3 bytes, have 2 \u2014 awaiting more",
        "info TCP read: 1 bytes, buffer_total=3, first_16=[09]",
        "info recv PacketHcRefuseEnter (3 bytes, remaining=3)"}},
      {"TwoAndAHalfMessages",
       {{0x6c, 0x00, 0x01, 0x83, 0x02, 0x01, 0x00, 0x00, 0x00, 0x6c, 0x00}},
       {"PacketHcRefuseEnter", "PacketZcAid"},
       {0x6c, 0x00},
       {"info TCP read: 11 bytes, buffer_total=11, first_16=[6c, 00, 01, 83, 02, 01, 00, 00, 00, "
        "6c, 00]",
        "info recv PacketHcRefuseEnter (3 bytes, remaining=11)",
        "info recv PacketZcAid (6 bytes, remaining=8)",
        "info packet 0x6c00 needs 3 bytes, have 2 \u2014 awaiting more"}},
      {"FailingMessageIsSkippedByItsLength",
       {{0xf1, 0x01, 0x04, 0x00, 0x6c, 0x00, 0x03, 0x83, 0x02, 0x04, 0x03, 0x02, 0x01}},
       {"PacketHcRefuseEnter", "PacketZcAid"},
       {},
       {"info TCP read: 13 bytes, buffer_total=13, first_16=[f1, 01, 04, 00, 6c, 00, 03, 83, 02, "
        "04, 03, 02, 01]",
        "warning packet parse panic at offset 0, packet 0xf101, len 4",
        "info recv PacketHcRefuseEnter (3 bytes, remaining=9)",
        "info recv PacketZcAid (6 bytes, remaining=6)"}},
      {"IdWithALengthButNoTypeIsDropped",
       {{0x6c, 0x00, 0x03, 0x83, 0x02, 0x04, 0x03, 0x02, 0x01}},
       {"PacketZcAid"},
       {},
       {"info TCP read: 9 bytes, buffer_total=9, first_16=[6c, 00, 03, 83, 02, 04, 03, 02, 01]",
        "info skipping unparsed packet 0x6c00 (3 bytes)",
        "info recv PacketZcAid (6 bytes, remaining=6)"},
       &without_0x006c},
      {"KeepaliveAndTimeMessagesAreNotTraced",
       {FixtureWriter().u16(0x0187).u32(7).u16(0x007f).u32(1234).take()},
       {"PacketPing", "PacketZcNotifyTime"},
       {},
       {"info TCP read: 12 bytes, buffer_total=12, first_16=[87, 01, 07, 00, 00, 00, 7f, 00, d2, "
        "04, 00, 00]"}},
  };
}

class FramingTable : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FramingTable, CutsReadsIntoMessages) {
  const auto& c = GetParam();
  LogCapture capture(PacketTrace::All);
  Framing framing(false, std::nullopt, c.type_lookup);
  EXPECT_EQ(receive_all(framing, c.reads), c.messages);
  EXPECT_EQ(Bytes(framing.buffered().begin(), framing.buffered().end()), c.left);
  EXPECT_EQ(capture.lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Framing, FramingTable, ::testing::ValuesIn(framing_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Framing, MessagesKeepTheirDecodedValues) {
  Framing framing;
  const auto messages = framing.receive(
      FixtureWriter().u16(0x0283).u32(0x04030201).u16(0x006c).u8(3).take(), kPacketVer);
  ASSERT_EQ(messages.size(), 2u);
  const auto* aid = messages[0]->as_any().get<packets::PacketZcAid>();
  ASSERT_NE(aid, nullptr);
  EXPECT_EQ(aid->aid, 0x04030201u);
  const auto* refuse = messages[1]->as_any().get<packets::PacketHcRefuseEnter>();
  ASSERT_NE(refuse, nullptr);
  EXPECT_EQ(refuse->error_code, 3);
}

// Cutting is independent of the reads as long as no unknown id is skipped
// (that skip takes what is buffered, as far as 4 bytes).
TEST(Framing, ByteAtATimeGivesTheSameMessages) {
  const Bytes stream = FixtureWriter()
                           .u16(0x01f1)
                           .u16(9)
                           .text("oops")
                           .u8(0)
                           .u16(0x01f1)
                           .u16(2)
                           .u16(0x006c)
                           .u8(1)
                           .take();
  Framing whole;
  const auto expected = names_of(whole.receive(stream, kPacketVer));
  EXPECT_EQ(expected, (std::vector<std::string>{"PacketAcNotifyError", "PacketHcRefuseEnter"}));
  Framing split;
  std::vector<Bytes> reads;
  for (auto byte : stream) reads.push_back({byte});
  EXPECT_EQ(receive_all(split, reads), expected);
  EXPECT_TRUE(split.buffered().empty());
}

// Which lines each trace mode shows: `All` every line, the other two only the
// skip, unparsed and decoding-failure lines.
TEST(Framing, QuietModesKeepOnlyTheSkipLines) {
  const std::vector<Bytes> reads = {
      {0xff, 0xff, 0x0a},
      {0xf1, 0x01, 0x04, 0x00, 0x6c, 0x00, 0x03, 0x6c},
  };
  for (auto mode : {PacketTrace::Unhandled, PacketTrace::None}) {
    LogCapture capture(mode);
    Framing framing;
    EXPECT_EQ(receive_all(framing, reads), std::vector<std::string>{"PacketHcRefuseEnter"});
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{
                  "info skipping unknown packet 0xffff (3 bytes), buffer_remaining=3",
                  "warning packet parse panic at offset 0, packet 0xf101, len 4"}));
  }
  LogCapture capture(PacketTrace::Unhandled);
  Framing framing(false, std::nullopt, &without_0x006c);
  EXPECT_TRUE(framing.receive(Bytes{0x6c, 0x00, 0x03}, kPacketVer).empty());
  EXPECT_EQ(capture.lines(),
            std::vector<std::string>{"info skipping unparsed packet 0x6c00 (3 bytes)"});
}

// A server repeating an id nobody knows, or a message that does not decode,
// is reported once at its level (info, warning); the repeats go to debug
// level, each new id is reported again.
TEST(Framing, RepeatedSkipsAreReportedAtTheirLevelOnce) {
  LogCapture capture(PacketTrace::None);
  Framing framing;
  for (const Bytes& read :
       {Bytes{0xff, 0xff, 0x0a}, Bytes{0xff, 0xff, 0x0a}, Bytes{0xfe, 0xff, 0x0a},
        Bytes{0xff, 0xff, 0x0a}, Bytes{0xf1, 0x01, 0x04, 0x00}, Bytes{0xf1, 0x01, 0x04, 0x00},
        Bytes{0xb1, 0x02, 0x04, 0x00}, Bytes{0xf1, 0x01, 0x04, 0x00}}) {
    EXPECT_TRUE(framing.receive(read, kPacketVer).empty());
  }
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "info skipping unknown packet 0xffff (3 bytes), buffer_remaining=3",
                "debug skipping unknown packet 0xffff (3 bytes), buffer_remaining=3",
                "info skipping unknown packet 0xfeff (3 bytes), buffer_remaining=3",
                "debug skipping unknown packet 0xffff (3 bytes), buffer_remaining=3",
                "warning packet parse panic at offset 0, packet 0xf101, len 4",
                "debug packet parse panic at offset 0, packet 0xf101, len 4",
                "warning packet parse panic at offset 0, packet 0xb102, len 4",
                "debug packet parse panic at offset 0, packet 0xf101, len 4"}));
}

TEST(Framing, DrainWithoutBytesReturnsNothing) {
  Framing framing;
  EXPECT_TRUE(framing.drain_packets(kPacketVer, true).empty());
  EXPECT_TRUE(framing.buffered().empty());
}

}  // namespace
}  // namespace kelvanor::network::framing_test
