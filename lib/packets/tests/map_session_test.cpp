#include <kelvanor/packets/messages/map_session.hpp>

#include <string>

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace kelvanor::packets::map_session_test {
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
  auto longer = bytes;
  longer.push_back(0x66);
  auto from_longer = PacketZcAcceptEnter::from(longer);
  ASSERT_TRUE(from_longer);
  EXPECT_EQ(from_longer->raw(), bytes);
}

TEST(PacketZcAcceptEnter, PackedPositionForms) {
  struct Case {
    std::array<std::uint8_t, 3> pos_dir;
    const char* display;
    const char* json;
  };
  const Case cases[] = {
      {{0x25, 0x8B, 0x44}, "[3713968]", "{\"x\": 150, \"y\": 180, \"dir\": 4}"},
      {{0xFF, 0xFF, 0xFF}, "[255255255]", "{\"x\": 1023, \"y\": 1023, \"dir\": 15}"},
      {{0x00, 0x00, 0x52}, "[0082]", "{\"x\": 0, \"y\": 5, \"dir\": 2}"},
      {{0, 0, 0}, "[000]", "{\"x\": 0, \"y\": 0, \"dir\": 0}"},
  };
  for (const Case& c : cases) {
    PacketZcAcceptEnter2 enter;
    enter.pos_dir = c.pos_dir;
    enter.fill_raw();
    EXPECT_EQ(std::vector<std::uint8_t>(enter.raw().begin() + 6, enter.raw().begin() + 9),
              std::vector<std::uint8_t>(c.pos_dir.begin(), c.pos_dir.end()));
    EXPECT_NE(display_text(enter).find(std::string("pos_dir(unsigned char[] as u8[])[6, 9]: ") +
                                       c.display + ",\n"),
              std::string::npos)
        << c.display;
    EXPECT_NE(enter.to_json(0).find(std::string("\"pos_dir\": ") + c.json + ",\n"),
              std::string::npos)
        << c.json;
    EXPECT_TRUE(debug_text(enter).find("pos_dir[6, 9]: \"[") != std::string::npos);
  }
}

TEST(ZoneEntryAnswers, ConstantsAtEveryVersion) {
  struct Case {
    const TypeDesc* type;
    std::string_view id_text;
    std::size_t base_len;
  };
  const Case cases[] = {
      {&PacketZcAcceptEnter::type_desc(), "0x7300", 11},
      {&PacketZcAcceptEnter2::type_desc(), "0xeb02", 13},
      {&PacketZcRefuseEnter::type_desc(), "0x7400", 3},
      {&PacketZcAid::type_desc(), "0x8302", 6},
      {&PacketCzNotifyActorinit::type_desc(), "0x7d00", 2},
      {&PacketZcLoadConfirm::type_desc(), "0x1B0B", 2},
      {&PacketZcAid2::type_desc(), "0x8701", 6},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> wire(c.base_len, 0);
    auto decoded = c.type->decode(wire, 20120307);
    ASSERT_TRUE(decoded) << c.type->name;
    for (const PacketVer pv : {0u, 20080910u, 4294967295u}) {
      EXPECT_EQ((*decoded)->id(pv), c.id_text);
      EXPECT_EQ((*decoded)->base_len(pv), c.base_len);
    }
    EXPECT_FALSE(c.type->decode(std::span(wire).first(c.base_len - 1), 0)) << c.type->name;
  }
}

TEST(PacketZcAid2, SameFormsAsTheAccountIdNotice) {
  const auto wire = bytes_of({0x87, 0x01, 0x40, 0x42, 0x0F, 0x00});
  auto twin = PacketZcAid2::from(wire);
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->aid, 1000000u);
  EXPECT_EQ(display_text(*twin),
            "PacketZcAid2\n packet_id(short as i16)[0, 2]: 0X8701,\n"
            " aid(unsigned long as u32)[2, 6]: 1000000");
  EXPECT_EQ(debug_text(*twin),
            "PacketZcAid2 { packet_id[0, 2]: \"[87, 01]\", aid[2, 6]: \"[40, 42, 0F, 00]\" }");
  EXPECT_EQ(twin->to_json(0), "{\n\"packet_id\": \"0x8701\",\n\"aid\": 1000000\n}");

  auto refuse = PacketZcRefuseEnter::from(bytes_of({0x74, 0x00, 0x03}));
  ASSERT_TRUE(refuse);
  EXPECT_EQ(display_text(*refuse),
            "PacketZcRefuseEnter\n packet_id(short as i16)[0, 2]: 0X7400,\n"
            " error_code(unsigned char as u8)[2, 3]: 3");
  EXPECT_EQ(refuse->to_json(0), "{\n\"packet_id\": \"0x7400\",\n\"error_code\": 3\n}");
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
  auto pvp = PacketZhMovePvpworld::from(bytes_of({0x11, 0x02, 0x07, 0, 0, 0}));
  ASSERT_TRUE(pvp);
  EXPECT_EQ(pvp->name(), "PacketZhMovePvpworld");
  EXPECT_EQ(pvp->to_json(0), "{\n\"packet_id\": \"0x1102\",\n\"gid\": 7\n}");
}

TEST(SessionNotices, SixBytesAreNeededAndKept) {
  const auto eight = bytes_of({0x8F, 0x00, 1, 2, 3, 4, 5, 6});
  for (const TypeDesc* type :
       {&PacketServerEntryAck::type_desc(), &PacketCollectordead::type_desc(),
        &PacketZhMovePvpworld::type_desc(), &PacketCzClientVersion::type_desc()}) {
    auto decoded = type->decode(eight, 0);
    ASSERT_TRUE(decoded) << type->name;
    EXPECT_EQ((*decoded)->raw(), std::vector<std::uint8_t>(eight.begin(), eight.begin() + 6));
    EXPECT_EQ((*decoded)->base_len(20120307), 6u);
    EXPECT_FALSE(type->decode(std::span(eight).first(5), 0)) << type->name;
  }
}

}  // namespace
}  // namespace kelvanor::packets::map_session_test
