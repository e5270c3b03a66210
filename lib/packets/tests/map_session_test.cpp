#include <kelvanor/packets/messages/map_session.hpp>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets {
namespace {

using testing::bytes_of;

TEST(PacketZcAcceptEnter, PackedPositionPrintsAsBytesAndJsonUnpacksIt) {
  const auto bytes = bytes_of({0x73, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x25, 0x8B, 0x44, 0x05, 0x05});
  auto enter = PacketZcAcceptEnter::from(bytes);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->start_time, 500u);
  EXPECT_EQ(display_text(*enter),
            "PacketZcAcceptEnter\n"
            " packet_id(short as i16)[0, 2]: 0X7300,\n"
            " start_time(unsigned long as u32)[2, 6]: 500,\n"
            " pos_dir(unsigned char[] as u8[])[6, 9]: [3713968],\n"
            " x_size(unsigned char as u8)[9, 10]: 5,\n"
            " y_size(unsigned char as u8)[10, 11]: 5");
  EXPECT_EQ(enter->to_json(0),
            "{\n\"packet_id\": \"0x7300\",\n\"start_time\": 500,\n"
            "\"pos_dir\": {\"x\": 150, \"y\": 180, \"dir\": 4},\n\"x_size\": 5,\n\"y_size\": 5\n}");
  enter->fill_raw();
  EXPECT_EQ(enter->raw(), bytes);
  EXPECT_FALSE(PacketZcAcceptEnter::from(std::span(bytes).first(10)));
}

TEST(PacketZcAcceptEnter2, SignedFont) {
  auto enter =
      PacketZcAcceptEnter2::from(bytes_of({0xEB, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
  ASSERT_TRUE(enter);
  EXPECT_TRUE(display_text(*enter).ends_with(" font(short as i16)[11, 13]: -1"));
  EXPECT_TRUE(enter->to_json(0).ends_with("\"font\": -1\n}"));
}

TEST(PacketZcLoadConfirm, IdTextInCapitals) {
  const PacketZcLoadConfirm confirm;
  EXPECT_EQ(confirm.id(0), "0x1B0B");
  EXPECT_EQ(confirm.to_json(0), "{\n\"packet_id\": \"0x1B0B\"\n}");
  EXPECT_EQ(display_text(confirm), "PacketZcLoadConfirm\n packet_id(short as i16)[0, 2]: 0X1B0B");
  EXPECT_EQ(PacketCzNotifyActorinit().id(0), "0x7d00");
  EXPECT_EQ(PacketZcAid().id(0), "0x8302");
}

TEST(PacketServerEntryAck, HeaderIsAnOrdinaryNumberField) {
  auto ack = PacketServerEntryAck::from(bytes_of({0x8F, 0x00, 0x40, 0x42, 0x0F, 0x00}));
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->header, 143);
  EXPECT_EQ(ack->aid, 1000000);
  EXPECT_EQ(ack->id(0), "0x8f00");
  EXPECT_EQ(display_text(*ack),
            "PacketServerEntryAck\n header(short as i16)[0, 2]: 143,\n aid(int as i32)[2, 6]: "
            "1000000");
  EXPECT_EQ(debug_text(*ack),
            "PacketServerEntryAck { header[0, 2]: \"[8F, 00]\", aid[2, 6]: \"[40, 42, 0F, 00]\" }");
  EXPECT_EQ(ack->to_json(0), "{\n\"header\": 143,\n\"aid\": 1000000\n}");

  auto minus = PacketServerEntryAck::from(bytes_of({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
  ASSERT_TRUE(minus);
  EXPECT_EQ(minus->raw().size(), 6u);
  EXPECT_EQ(minus->to_json(0), "{\n\"header\": -1,\n\"aid\": -1\n}");

  // Nothing in a new value holds the id; the writer writes `header` as held.
  PacketServerEntryAck made;
  EXPECT_EQ(made.header, 0);
  made.aid = 7;
  made.fill_raw();
  EXPECT_EQ(made.raw(), bytes_of({0, 0, 7, 0, 0, 0}));
  made.header = 0x0186;
  made.fill_raw();
  EXPECT_EQ(made.raw()[0], 0x86);
  EXPECT_EQ(made.id(0), "0x8f00");
}

TEST(PacketCollectordead, WorkedExample) {
  auto dead = PacketCollectordead::from(bytes_of({0x86, 0x01, 0x05, 0, 0, 0}));
  ASSERT_TRUE(dead);
  EXPECT_EQ(display_text(*dead),
            "PacketCollectordead\n packet_id(short as i16)[0, 2]: 0X8601,\n"
            " server_id(unsigned long as u32)[2, 6]: 5");
  EXPECT_EQ(dead->to_json(0), "{\n\"packet_id\": \"0x8601\",\n\"server_id\": 5\n}");
  auto version = PacketCzClientVersion::from(bytes_of({0x4A, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(version);
  EXPECT_TRUE(display_text(*version).ends_with(" client_ver(long as i32)[2, 6]: -1"));
}

}  // namespace
}  // namespace kelvanor::packets
