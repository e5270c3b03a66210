#include <kelvanor/packets/messages/movement.hpp>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::movement_test {
namespace {

using testing::bytes_of;

PacketCzRequestMove move_to_100_200(std::int16_t id) {
  PacketCzRequestMove move;
  move.packet_id = id;
  move.dest = {0x19, 0x0C, 0x80};
  return move;
}

TEST(PacketCzRequestMove, WritesTheFillerOfTheVersionOnly) {
  auto move = move_to_100_200(0x0437);
  move.fill_raw_with_packetver(20120307);
  EXPECT_EQ(move.raw(), bytes_of({0x37, 0x04, 0x19, 0x0C, 0x80}));

  move = move_to_100_200(0x00a7);
  move.fill_raw_with_packetver(20090408);
  EXPECT_EQ(move.raw(), bytes_of({0xA7, 0x00, 0, 0, 0, 0, 0x19, 0x0C, 0x80}));

  struct Case {
    PacketVer pv;
    std::size_t length;
  };
  for (const Case c :
       {Case{20040704, 5}, Case{20040705, 8}, Case{20050717, 11}, Case{20050718, 15},
        Case{20050719, 11}, Case{20101123, 9}, Case{20101124, 5}, Case{4294967295u, 5}}) {
    move.fill_raw_with_packetver(c.pv);
    EXPECT_EQ(move.raw().size(), c.length) << c.pv;
    EXPECT_EQ(PacketCzRequestMove::base_len_for(c.pv), c.length) << c.pv;
    EXPECT_EQ(std::vector<std::uint8_t>(move.raw().end() - 3, move.raw().end()),
              bytes_of({0x19, 0x0C, 0x80}));
  }
  move.fill_raw();
  ASSERT_EQ(move.raw().size(), 89u);
  EXPECT_EQ(move.raw()[86], 0x19);
}

TEST(PacketCzRequestMove, ReadsTheLayoutOfTheVersionGiven) {
  const auto bytes = bytes_of({0xA7, 0x00, 1, 2, 3, 4, 0x19, 0x0C, 0x80});
  auto move = PacketCzRequestMove::from(bytes, 20090408);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->pad15, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(move->pad14, (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(move->dest, (std::array<std::uint8_t, 3>{0x19, 0x0C, 0x80}));
  EXPECT_EQ(move->raw(), bytes);

  // The id is kept as it came, not checked against the version's.
  auto other = PacketCzRequestMove::from(bytes_of({0x37, 0x04, 9, 9, 9, 1, 2, 3}), 20040705);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->packet_id, 0x0437);
  EXPECT_EQ(other->pad0, (std::array<std::uint8_t, 3>{9, 9, 9}));
  EXPECT_EQ(other->id(20040705), "0x8500");

  // Short input ending inside the filler or inside dest names that range.
  EXPECT_EQ(PacketCzRequestMove::from(bytes_of({0xA7, 0, 1, 2}), 20090408).error(),
            (DecodeError{2, 6, 4}));
  EXPECT_EQ(PacketCzRequestMove::from(bytes_of({0xA7, 0, 1, 2, 3, 4, 5}), 20090408).error(),
            (DecodeError{6, 9, 7}));
  EXPECT_EQ(PacketCzRequestMove::from(bytes_of({0xA7}), 20120307).error(),
            (DecodeError{1, std::nullopt, 1}));
}

TEST(PacketCzRequestMove, IdByBandAndCreationForAVersion) {
  struct Case {
    PacketVer pv;
    std::string_view text;
    std::int16_t id;
  };
  for (const Case c :
       {Case{0, "0x8500", 0x85}, Case{20040725, "0x8500", 0x85}, Case{20040726, "0x9b00", 0x9b},
        Case{20040906, "0x8900", 0x89}, Case{20041129, "0xa700", 0xa7},
        Case{20101124, "0x5f03", 0x35f}, Case{20111005, "0x6403", 0x364},
        Case{20120307, "0x3704", 0x437}, Case{4294967295u, "0x3704", 0x437}}) {
    EXPECT_EQ(PacketCzRequestMove::id_for(c.pv), c.text) << c.pv;
    const PacketCzRequestMove made(c.pv);
    EXPECT_EQ(made.packet_id, c.id) << c.pv;
    EXPECT_EQ(made.packet_id_raw[0], static_cast<std::uint8_t>(c.id)) << c.pv;
  }
}

TEST(PacketCzRequestMove, FormsShowEveryFillerAndTheUnpackedCell) {
  auto move = move_to_100_200(0x0437);
  move.fill_raw_with_packetver(20120307);
  const std::string text = display_text(move);
  EXPECT_NE(text.find(" pad0(unsigned char[] as u8[])[2, 5]: [000],\n"), std::string::npos);
  EXPECT_NE(text.find(" pad15(unsigned char[] as u8[])[82, 86]: [0000],\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" dest(unsigned char[] as u8[])[86, 89]: [2512128]")) << text;
  EXPECT_TRUE(
      debug_text(move).ends_with("pad15[82, 86]: \"[00, 00, 00, 00]\", dest[86, 89]: "
                                 "\"[19, 0C, 80]\" }"));

  const std::string json = move.to_json(20111005);
  EXPECT_TRUE(json.starts_with("{\n\"packet_id\": \"0x6403\",\n\"pad0\": [0,0,0],\n")) << json;
  EXPECT_TRUE(
      json.ends_with("\"pad15\": [0,0,0,0],\n\"dest\": {\"x\": 100, \"y\": 200, \"dir\": 0}\n}"))
      << json;
  move.dest = {0xFF, 0xFF, 0xFF};
  EXPECT_NE(move.to_json(0).find("{\"x\": 1023, \"y\": 1023, \"dir\": 15}"), std::string::npos);
}

TEST(PacketCzRequestMove2, NumberArrayField) {
  auto move = PacketCzRequestMove2::from(bytes_of({0x5F, 0x03, 25, 0, 0x0C, 0x19, 0x80, 0x0C}));
  ASSERT_TRUE(move);
  EXPECT_EQ(move->dest, (std::array<std::uint16_t, 3>{25, 6412, 3200}));
  EXPECT_TRUE(
      display_text(*move).ends_with(" dest(unsigned short[] as u16[])[2, 8]: [2564123200]"));
  EXPECT_TRUE(move->to_json(0).ends_with("\"dest\": {\"x\": 100, \"y\": 200, \"dir\": 0}\n}"));
  // The JSON form unpacks the three elements as a packed cell; x is kept to
  // 16 bits after the shift.
  move->dest = {0x12, 0x34, 0x56};
  EXPECT_TRUE(move->to_json(0).ends_with("\"dest\": {\"x\": 72, \"y\": 837, \"dir\": 6}\n}"));
  move->dest = {0x4000, 0, 0};
  EXPECT_TRUE(move->to_json(0).ends_with("\"dest\": {\"x\": 0, \"y\": 0, \"dir\": 0}\n}"));
  // A short number array fails, like a number, at the first missing byte.
  EXPECT_EQ(PacketCzRequestMove2::from(bytes_of({0x5F, 0x03, 1})).error(),
            (DecodeError{3, std::nullopt, 3}));
}

}  // namespace
}  // namespace kelvanor::packets::movement_test
