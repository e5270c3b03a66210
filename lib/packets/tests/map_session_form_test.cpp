// The record form every map session message shares, shown on the restart and
// quit requests: reader, writer, the three text forms and the JSON form.

#include <kelvanor/packets/messages/map_session.hpp>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::map_session_form_test {
namespace {

using testing::bytes_of;

TEST(MapSessionForm, RestartRequestAsTheBuilderMakesIt) {
  PacketCzRestart restart;
  EXPECT_EQ(restart.packet_id, 0x00B2);
  EXPECT_EQ(restart.packet_id_raw, (std::array<std::uint8_t, 2>{0xB2, 0x00}));
  EXPECT_TRUE(restart.raw().empty());
  restart.atype = 1;
  restart.fill_raw();
  EXPECT_EQ(restart.raw(), bytes_of({0xB2, 0x00, 0x01}));
  EXPECT_EQ(restart.atype_raw, (std::array<std::uint8_t, 1>{0x01}));
  EXPECT_EQ(restart.id(20120307), "0xb200");
  EXPECT_EQ(restart.name(), "PacketCzRestart");
  EXPECT_EQ(restart.base_len(0), 3u);

  EXPECT_EQ(display_text(restart),
            "PacketCzRestart\n"
            " packet_id(short as i16)[0, 2]: 0XB200,\n"
            " atype(unsigned char as u8)[2, 3]: 1");
  EXPECT_EQ(debug_text(restart),
            "PacketCzRestart { packet_id[0, 2]: \"[B2, 00]\", atype[2, 3]: \"[01]\" }");
  EXPECT_EQ(pretty_debug_text(restart),
            "PacketCzRestart {\n"
            "    packet_id[0, 2]: \"[B2, 00]\",\n"
            "    atype[2, 3]: \"[01]\",\n"
            "}");
  EXPECT_EQ(restart.to_json(0), "{\n\"packet_id\": \"0xb200\",\n\"atype\": 1\n}");

  // A changed value shows in the display and JSON texts at once; the debug
  // text keeps the bytes last written until the writer runs again.
  restart.atype = 0;
  EXPECT_TRUE(display_text(restart).ends_with(": 0"));
  EXPECT_TRUE(restart.to_json(0).ends_with("\"atype\": 0\n}"));
  EXPECT_TRUE(debug_text(restart).ends_with("atype[2, 3]: \"[01]\" }"));
  EXPECT_EQ(restart.raw(), bytes_of({0xB2, 0x00, 0x01}));
  restart.fill_raw();
  EXPECT_EQ(restart.raw(), bytes_of({0xB2, 0x00, 0x00}));
}

TEST(MapSessionForm, QuitRequestHasOnlyItsId) {
  const PacketCzRequestQuit quit;
  EXPECT_EQ(display_text(quit), "PacketCzRequestQuit\n packet_id(short as i16)[0, 2]: 0X8200");
  EXPECT_EQ(debug_text(quit), "PacketCzRequestQuit { packet_id[0, 2]: \"[82, 00]\" }");
  EXPECT_EQ(quit.to_json(0), "{\n\"packet_id\": \"0x8200\"\n}");
  EXPECT_EQ(quit.base_len(20120307), 2u);
}

TEST(MapSessionForm, ReaderNeedsTheLayoutAndKeepsOnlyIt) {
  EXPECT_FALSE(PacketCzRestart::from(bytes_of({0xB2, 0x00})));
  EXPECT_FALSE(PacketCzRestart::from(bytes_of({0xB2})));
  auto restart = PacketCzRestart::from(bytes_of({0xB2, 0x00, 0x07, 0x08, 0x09}));
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->atype, 7);
  EXPECT_EQ(restart->raw(), bytes_of({0xB2, 0x00, 0x07}));

  // The id is taken as it comes.
  auto other = PacketCzRequestQuit::from(bytes_of({0x34, 0x12}));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->packet_id, 0x1234);
  EXPECT_EQ(display_text(*other), "PacketCzRequestQuit\n packet_id(short as i16)[0, 2]: 0X3412");
  EXPECT_EQ(other->to_json(0), "{\n\"packet_id\": \"0x8200\"\n}");
}

}  // namespace
}  // namespace kelvanor::packets::map_session_form_test
