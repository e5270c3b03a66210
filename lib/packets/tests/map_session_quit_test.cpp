// Quit, disconnect and restart: ten small fixed messages, checked as one
// table through the `Packet` interface, plus the requests the client builds.

#include <kelvanor/packets/messages/map_session.hpp>

#include <memory>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::map_session_quit_test {
namespace {

using testing::bytes_of;
using Bytes = std::vector<std::uint8_t>;

struct Case {
  std::string_view name;
  const TypeDesc* type;
  std::string_view id_text;
  Bytes wire;                   // a message with the field's bytes 0xFF…
  std::string_view field_line;  // its display line after the id line, "" when none
  std::string_view debug_entry;
  std::string_view json_line;
};

std::vector<Case> quit_cases() {
  return {
      {"PacketCzRequestQuit", &PacketCzRequestQuit::type_desc(), "0x8200", bytes_of({0x82, 0x00}),
       "", "", ""},
      {"PacketZcAcceptQuit", &PacketZcAcceptQuit::type_desc(), "0x8300", bytes_of({0x83, 0x00}), "",
       "", ""},
      {"PacketZcRefuseQuit", &PacketZcRefuseQuit::type_desc(), "0x8400", bytes_of({0x84, 0x00}), "",
       "", ""},
      {"PacketZcIsvrDisconnect", &PacketZcIsvrDisconnect::type_desc(), "0xd502",
       bytes_of({0xD5, 0x02}), "", "", ""},
      {"PacketCzRestart", &PacketCzRestart::type_desc(), "0xb200", bytes_of({0xB2, 0x00, 0xFF}),
       "atype(unsigned char as u8)[2, 3]: 255", "atype[2, 3]: \"[FF]\"", "\"atype\": 255"},
      {"PacketZcRestartAck", &PacketZcRestartAck::type_desc(), "0xb300",
       bytes_of({0xB3, 0x00, 0xFF}), "atype(unsigned char as u8)[2, 3]: 255",
       "atype[2, 3]: \"[FF]\"", "\"atype\": 255"},
      {"PacketCzReqDisconnect", &PacketCzReqDisconnect::type_desc(), "0x8a01",
       bytes_of({0x8A, 0x01, 0xFF, 0xFF}), "atype(short as i16)[2, 4]: -1",
       "atype[2, 4]: \"[FF, FF]\"", "\"atype\": -1"},
      {"PacketCzReqDisconnect2", &PacketCzReqDisconnect2::type_desc(), "0x8a01",
       bytes_of({0x8A, 0x01, 0xFF, 0xFF}), "empty(short as i16)[2, 4]: -1",
       "empty[2, 4]: \"[FF, FF]\"", "\"empty\": -1"},
      {"PacketZcAckReqDisconnect", &PacketZcAckReqDisconnect::type_desc(), "0x8b01",
       bytes_of({0x8B, 0x01, 0xFF, 0xFF}), "result(short as i16)[2, 4]: -1",
       "result[2, 4]: \"[FF, FF]\"", "\"result\": -1"},
      {"PacketZcReqDisconnectAck2", &PacketZcReqDisconnectAck2::type_desc(), "0x8b01",
       bytes_of({0x8B, 0x01, 0xFF, 0xFF}), "empty(short as i16)[2, 4]: -1",
       "empty[2, 4]: \"[FF, FF]\"", "\"empty\": -1"},
  };
}

TEST(QuitAndRestart, EveryTypeReadsPrintsAndWritesBack) {
  for (const Case& c : quit_cases()) {
    SCOPED_TRACE(c.name);
    const auto wire_id = fmt::format("{:02X}{:02X}", c.wire[0], c.wire[1]);

    // A byte more is ignored, a byte less is a failure.
    Bytes longer = c.wire;
    longer.push_back(0x55);
    auto decoded = c.type->decode(longer, 20120307);
    ASSERT_TRUE(decoded);
    Packet& packet = **decoded;
    EXPECT_FALSE(c.type->decode(std::span(c.wire).first(c.wire.size() - 1), 0));
    EXPECT_EQ(packet.raw(), c.wire);
    EXPECT_EQ(packet.name(), c.name);
    for (const PacketVer pv : {0u, 20120307u, 4294967295u}) {
      EXPECT_EQ(packet.id(pv), c.id_text);
      EXPECT_EQ(packet.base_len(pv), c.wire.size());
    }

    std::string display = std::string(c.name) + "\n packet_id(short as i16)[0, 2]: 0X" + wire_id;
    std::string debug = std::string(c.name) + " { packet_id[0, 2]: \"[" + wire_id.substr(0, 2) +
                        ", " + wire_id.substr(2) + "]\"";
    std::string json = "{\n\"packet_id\": \"" + std::string(c.id_text) + "\"";
    if (!c.field_line.empty()) {
      display += ",\n " + std::string(c.field_line);
      debug += ", " + std::string(c.debug_entry);
      json += ",\n" + std::string(c.json_line);
    }
    EXPECT_EQ(display_text(packet), display);
    EXPECT_EQ(debug_text(packet), debug + " }");
    EXPECT_EQ(packet.to_json(0), json + "\n}");

    packet.fill_raw_with_packetver(20040705);
    EXPECT_EQ(packet.raw(), c.wire);
  }
}

TEST(QuitAndRestart, RequestsAsTheClientBuildsThem) {
  PacketCzRestart restart;
  restart.atype = 1;
  restart.fill_raw();
  EXPECT_EQ(restart.raw(), bytes_of({0xB2, 0x00, 0x01}));
  PacketCzRestart savepoint;
  savepoint.fill_raw();
  EXPECT_EQ(savepoint.raw(), bytes_of({0xB2, 0x00, 0x00}));

  PacketCzReqDisconnect disconnect;
  disconnect.fill_raw();
  EXPECT_EQ(disconnect.raw(), bytes_of({0x8A, 0x01, 0x00, 0x00}));
  // The twin that is never decoded writes the same bytes.
  PacketCzReqDisconnect2 twin;
  twin.fill_raw();
  EXPECT_EQ(twin.raw(), disconnect.raw());

  auto read = PacketCzReqDisconnect::from(bytes_of({0x8A, 0x01, 0x05, 0x00, 0x07}));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->atype, 5);
  EXPECT_EQ(read->raw().size(), 4u);
  EXPECT_FALSE(PacketCzReqDisconnect::from(bytes_of({0x8A, 0x01, 0x00})));

  PacketCzNotifyActorinit loaded;
  loaded.fill_raw();
  EXPECT_EQ(loaded.raw(), bytes_of({0x7D, 0x00}));
}

TEST(QuitAndRestart, AcknowledgementWithZeroResult) {
  auto ack = PacketZcAckReqDisconnect::from(bytes_of({0x8B, 0x01, 0x00, 0x00}));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->result, 0);
  EXPECT_EQ(display_text(*ack),
            "PacketZcAckReqDisconnect\n packet_id(short as i16)[0, 2]: 0X8B01,\n"
            " result(short as i16)[2, 4]: 0");
  EXPECT_EQ(
      debug_text(*ack),
      "PacketZcAckReqDisconnect { packet_id[0, 2]: \"[8B, 01]\", result[2, 4]: \"[00, 00]\" }");
  EXPECT_EQ(ack->to_json(0), "{\n\"packet_id\": \"0x8b01\",\n\"result\": 0\n}");
}

}  // namespace
}  // namespace kelvanor::packets::map_session_quit_test
