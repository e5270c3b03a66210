// Choosing a character: the selection request and the zone-server notice,
// the accessible-map list and its answer, the map information message, the
// blocked-character list and the choice of characters to keep.

#include <kelvanor/packets/messages/character_server.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::character_selection_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::escaped_nuls;

TEST(PacketChSelectChar, BuiltRequestAndForms) {
  PacketChSelectChar select;
  select.set_char_num(2);
  select.fill_raw();
  EXPECT_EQ(select.raw(), bytes_of({0x66, 0x00, 0x02}));
  EXPECT_EQ(display_text(select),
            "PacketChSelectChar\n"
            " packet_id(short as i16)[0, 2]: 0X6600,\n"
            " char_num(unsigned char as u8)[2, 3]: 2");
  EXPECT_EQ(select.to_json(0), "{\n\"packet_id\": \"0x6600\",\n\"char_num\": 2\n}");

  auto refuse = PacketHcRefuseSelectchar::from(bytes_of({0xCA, 0x02, 0x07}));
  ASSERT_TRUE(refuse);
  EXPECT_EQ(refuse->error_code, 7);
  EXPECT_EQ(refuse->to_json(0), "{\n\"packet_id\": \"0xca02\",\n\"error_code\": 7\n}");
}

std::vector<std::uint8_t> zone_notice(std::size_t extra) {
  return FixtureWriter()
      .u16(0x0071)
      .u32(150001)
      .bytes({'a', 'b', 'c', 0, 'd', 'e', 'f'})
      .zeros(9)
      .bytes({0x7F, 0x00, 0x00, 0x01, 0x01, 0x14})
      .fill(0xEE, extra)
      .take();
}

TEST(PacketHcNotifyZonesvr, AddressRecordAndForms) {
  const auto bytes = zone_notice(1);
  auto notice = PacketHcNotifyZonesvr::from(bytes);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 28));
  EXPECT_EQ(notice->addr.ip, 0x0100007Fu) << "the first octet is the least significant byte";
  EXPECT_EQ(notice->addr.port, 5121);
  EXPECT_EQ(notice->addr.raw(), bytes_of({0x7F, 0x00, 0x00, 0x01, 0x01, 0x14}));
  EXPECT_EQ(notice->addr_raw, notice->addr.raw());
  EXPECT_EQ(display_text(*notice),
            "PacketHcNotifyZonesvr\n"
            " packet_id(short as i16)[0, 2]: 0X7100,\n"
            " gid(unsigned long as u32)[2, 6]: 150001,\n"
            " map_name(char[] as char[])[6, 22]: abcdef,\n"
            " addr(struct as Struct)[22, ?]: ZserverAddr\n"
            " ip(unsigned long as u32)[0, 4]: 16777343,\n"
            " port(short as i16)[4, 6]: 5121");
  EXPECT_TRUE(debug_text(*notice).ends_with(", addr[22, ?]: \"[7F, 00, 00, 01, 01, 14]\" }"))
      << debug_text(*notice);
  EXPECT_EQ(notice->to_json(0),
            "{\n\"packet_id\": \"0x7100\",\n\"gid\": 150001,\n"
            "\"map_name\": \"abc\\u0000def" +
                escaped_nuls(9) + "\"\n}");
  notice->fill_raw();
  EXPECT_EQ(notice->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 28));
  EXPECT_FALSE(PacketHcNotifyZonesvr::from(std::span(bytes).first(27)));
}

TEST(ZserverAddr, SignedPortAndItsOwnForms) {
  auto addr = ZserverAddr::from(bytes_of({0x0A, 0x00, 0x00, 0x02, 0x50, 0xC3, 0xFF}));
  ASSERT_TRUE(addr);
  EXPECT_EQ(addr->port, -15536) << "port 50000 is held as a signed 16-bit value";
  EXPECT_EQ(addr->raw().size(), 6u);
  EXPECT_EQ(display_text(*addr),
            "ZserverAddr\n"
            " ip(unsigned long as u32)[0, 4]: 33554442,\n"
            " port(short as i16)[4, 6]: -15536");
  EXPECT_EQ(debug_text(*addr),
            "ZserverAddr { ip[0, 4]: \"[0A, 00, 00, 02]\", port[4, 6]: \"[50, C3]\" }");
  addr->set_port(6900);
  addr->fill_raw_with_packetver(20120307);
  EXPECT_EQ(addr->raw(), bytes_of({0x0A, 0x00, 0x00, 0x02, 0xF4, 0x1A}));
  EXPECT_FALSE(ZserverAddr::from(bytes_of({0x0A, 0x00, 0x00, 0x02, 0x50})));
}

std::vector<std::uint8_t> map_list(
    std::int16_t length, std::initializer_list<std::pair<std::uint32_t, const char*>> maps,
    std::size_t extra) {
  FixtureWriter w;
  w.u16(0x0840).i16(length);
  for (const auto& [status, name] : maps) w.u32(status).fixed_text(name, 16);
  w.fill(0xEE, extra);
  return w.take();
}

TEST(PacketHcNotifyAccessibleMapname, WholeTwentyByteRecords) {
  auto empty = PacketHcNotifyAccessibleMapname::from(map_list(4, {}, 0));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->maps.empty());
  EXPECT_TRUE(display_text(*empty).ends_with(",\n maps([] as Vec)[4, 24]: "));

  auto one = PacketHcNotifyAccessibleMapname::from(map_list(24, {{0, "a.gat"}}, 0));
  ASSERT_TRUE(one);
  EXPECT_EQ(display_text(*one),
            "PacketHcNotifyAccessibleMapname\n"
            " packet_id(short as i16)[0, 2]: 0X4008,\n"
            " packet_length(short as i16)[2, 4]: 24,\n"
            " maps([] as Vec)[4, 24]: \n"
            "  >AccessibleMapnameInfo\n"
            " status(unsigned int as u32)[0, 4]: 0,\n"
            " map_name(char[] as char[])[4, 20]: a.gat");
  EXPECT_EQ(one->to_json(0), "{\n\"packet_id\": \"0x4008\",\n\"packet_length\": 24\n}");

  const auto bytes = map_list(45, {{1, "a.gat"}, {0, "b.gat"}}, 1);
  auto two = PacketHcNotifyAccessibleMapname::from(bytes);
  ASSERT_TRUE(two);
  ASSERT_EQ(two->maps.size(), 2u);
  EXPECT_EQ(two->maps[1].map_name, chars_of<16>(U"b.gat"));
  EXPECT_EQ(two->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1));
  EXPECT_EQ(two->maps_raw[0].size(), 20u);
  EXPECT_NE(debug_text(*two).find("maps[4, 24]: \"[[01, 00, 00, 00, 61, 2E, 67, 61, 74, 00"),
            std::string::npos);
  EXPECT_FALSE(PacketHcNotifyAccessibleMapname::from(bytes_of({0x40, 0x08, 0x18})));

  // The writer keeps the length field as held and writes every record.
  std::vector<AccessibleMapnameInfo> three(3);
  three[2].map_name = chars_of<16>(U"c.gat");
  one->set_maps(std::move(three));
  EXPECT_EQ(one->maps_raw.size(), 1u) << "the setter touches nothing else";
  one->fill_raw();
  ASSERT_EQ(one->raw().size(), 64u);
  EXPECT_EQ(one->raw()[2], 24);
  EXPECT_EQ(one->raw()[44 + 4], 'c');
}

TEST(PacketChSelectAccessibleMapname, BuiltRequest) {
  PacketChSelectAccessibleMapname select;
  select.set_char_num(3);
  select.set_map_list_num(1);
  select.fill_raw();
  EXPECT_EQ(select.raw(), bytes_of({0x41, 0x08, 0x03, 0x01}));
  EXPECT_EQ(select.to_json(0),
            "{\n\"packet_id\": \"0x4108\",\n\"char_num\": 3,\n\"map_list_num\": 1\n}");
}

TEST(PacketChSendMapInfo, FixedLayout) {
  const auto bytes = FixtureWriter()
                         .u16(0x0AC5)
                         .u32(150001)
                         .fixed_text("prontera", 16)
                         .u32(0x0100007F)
                         .i16(-1)
                         .fixed_text("zone.example", 128)
                         .take();
  auto info = PacketChSendMapInfo::from(bytes);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->map_server_port, -1);
  EXPECT_TRUE(
      display_text(*info).ends_with(" map_server_ip(unsigned long as u32)[22, 26]: 16777343,\n"
                                    " map_server_port(short as i16)[26, 28]: -1,\n"
                                    " dns_host(char[] as char[])[28, 156]: zone.example"));
  info->fill_raw();
  EXPECT_EQ(info->raw(), bytes);
  EXPECT_FALSE(PacketChSendMapInfo::from(std::span(bytes).first(155)));
}

std::vector<std::uint8_t> block_list(std::int16_t length, std::size_t records, std::size_t extra) {
  FixtureWriter w;
  w.u16(0x020D).i16(length);
  for (std::size_t i = 0; i < records; ++i) {
    w.u32(static_cast<std::uint32_t>(150001 + i)).fixed_text("2027-01-01", 20);
  }
  w.fill(0xEE, extra);
  return w.take();
}

TEST(PacketHcBlockCharacter, WholeRecordsAndForms) {
  auto empty = PacketHcBlockCharacter::from(block_list(4, 0, 0));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(display_text(*empty).ends_with(",\n character_list([] as Vec)[4, 28]: "));
  EXPECT_EQ(empty->to_json(0), "{\n\"packet_id\": \"0x0d02\",\n\"packet_length\": 4\n}");

  const auto one_bytes = block_list(30, 1, 2);
  auto one = PacketHcBlockCharacter::from(one_bytes);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->character_list.size(), 1u);
  EXPECT_EQ(one->raw().size(), 28u);

  auto two = PacketHcBlockCharacter::from(block_list(-32768, 2, 0));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->packet_length, -32768);
  const std::string text = display_text(*two);
  EXPECT_NE(text.find(" packet_length(short as i16)[2, 4]: -32768,\n"), std::string::npos);
  EXPECT_TRUE(
      text.ends_with(" character_list([] as Vec)[4, 28]: \n"
                     "  >TagCharacterBlockInfo\n"
                     " gid(unsigned long as u32)[0, 4]: 150001,\n"
                     " sz_expire_date(char[] as char[])[4, 24]: 2027-01-01\n"
                     "  >TagCharacterBlockInfo\n"
                     " gid(unsigned long as u32)[0, 4]: 150002,\n"
                     " sz_expire_date(char[] as char[])[4, 24]: 2027-01-01"))
      << text;
  EXPECT_EQ(two->to_json(0), "{\n\"packet_id\": \"0x0d02\",\n\"packet_length\": -32768\n}");

  // After a setter `raw` holds the list read last; the writer keeps the
  // length field as held.
  std::vector<TagCharacterBlockInfo> three(3);
  three[0].sz_expire_date[0] = 0xE9;
  one->set_character_list(std::move(three));
  EXPECT_EQ(one->raw().size(), 28u);
  one->fill_raw();
  ASSERT_EQ(one->raw().size(), 4u + 3 * 24);
  EXPECT_EQ(one->raw()[2], 30);
  EXPECT_EQ(one->raw()[8], 0xE9);
  EXPECT_EQ(one->character_list_raw.size(), 3u);
}

TEST(PacketChSelectCharGoingtobeused, NineIdsWhateverTheCount) {
  const auto bytes = FixtureWriter().u16(0x028C).u32(2000001).i32(2).u32(7).u32(8).zeros(28).take();
  auto choice = PacketChSelectCharGoingtobeused::from(bytes);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->ardw_selected_gid[1], 8u);
  EXPECT_EQ(display_text(*choice),
            "PacketChSelectCharGoingtobeused\n"
            " packet_id(short as i16)[0, 2]: 0X8C02,\n"
            " dw_aid(unsigned long as u32)[2, 6]: 2000001,\n"
            " n_count_selected_char(int as i32)[6, 10]: 2,\n"
            " ardw_selected_gid(unsigned long[] as u32[])[10, 19]: [780000000]");
  EXPECT_TRUE(debug_text(*choice).ends_with(
      "ardw_selected_gid[10, 19]: \"[07, 00, 00, 00, 08, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
      "00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00]\" }"))
      << debug_text(*choice);
  EXPECT_EQ(choice->to_json(0),
            "{\n\"packet_id\": \"0x8c02\",\n\"dw_aid\": 2000001,\n\"n_count_selected_char\": 2,\n"
            "\"ardw_selected_gid\": [7,8,0,0,0,0,0,0,0]\n}");
  choice->fill_raw();
  EXPECT_EQ(choice->raw(), bytes);
  EXPECT_FALSE(PacketChSelectCharGoingtobeused::from(std::span(bytes).first(45)));
}

}  // namespace
}  // namespace kelvanor::packets::character_selection_test
