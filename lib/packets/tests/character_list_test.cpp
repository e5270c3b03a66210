// The character lists: the acceptance with its records of the version's size,
// its fixed-length header form, and the list of character ids with slots.

#include <kelvanor/packets/messages/character_server.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "test_bytes.hpp"

namespace kelvanor::packets::character_list_test {
namespace {

using test_support::FixtureWriter;
using testing::chars_of;
using testing::escaped_nuls;

// The acceptance's fixed part for `pv` (slot fields from 20100413 on),
// followed by `body` bytes counting up from 1.
std::vector<std::uint8_t> accept_enter(PacketVer pv, std::int16_t length, std::size_t body) {
  FixtureWriter w;
  w.u16(0x006B).i16(length);
  if (pv >= 20100413) w.u8(12).u8(9).u8(11);
  w.i8(-1).u32(7).u32(8).u32(9).fixed_text("bill", 7);
  for (std::size_t i = 0; i < body; ++i) w.u8(static_cast<std::uint8_t>(i + 1));
  return w.take();
}

TEST(PacketHcAcceptEnterNeoUnion, FixedPartMovesWithTheSlotFields) {
  auto old = PacketHcAcceptEnterNeoUnion::from(accept_enter(20100412, 24, 0), 20100412);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->raw().size(), 24u);
  EXPECT_EQ(old->total_slot_num, 0);
  EXPECT_EQ(old->premium_end_slot, 0);
  EXPECT_EQ(old->dummy1_beginbilling, -1);
  EXPECT_EQ(old->time2, 9u);
  EXPECT_TRUE(old->char_info.empty());
  const std::string text = display_text(*old);
  EXPECT_NE(text.find(" total_slot_num(unsigned char as u8)[4, 5]: 0,\n"), std::string::npos);
  EXPECT_NE(text.find(" dummy1_beginbilling(char as i8)[7, 8]: -1,\n"), std::string::npos);
  EXPECT_NE(text.find(" dummy2_endbilling(char[] as char[])[20, 27]: bill,\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(",\n char_info([] as Vec)[27, 182]: ")) << text;

  auto now = PacketHcAcceptEnterNeoUnion::from(accept_enter(20100413, 27, 0), 20100413);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->raw().size(), 27u);
  EXPECT_EQ(now->total_slot_num, 12);
  EXPECT_EQ(now->premium_start_slot, 9);
  EXPECT_EQ(now->premium_end_slot, 11);
  EXPECT_EQ(now->code, 7u);

  const auto short_bytes = accept_enter(20100412, 26, 2);  // 26 bytes
  EXPECT_FALSE(PacketHcAcceptEnterNeoUnion::from(short_bytes, 20100413));
  EXPECT_TRUE(PacketHcAcceptEnterNeoUnion::from(short_bytes, 20100412));
}

TEST(PacketHcAcceptEnterNeoUnion, CountsWholeRecordsOfTheVersionsSize) {
  struct Case {
    PacketVer pv;
    std::size_t fixed, body, records, record_size;
  };
  for (const Case c : {Case{20170830, 27, 2 * 155 + 154, 2, 155}, Case{20170829, 27, 464, 3, 147},
                       Case{20081217, 24, 108, 1, 108}, Case{20100720, 27, 127, 0, 128}}) {
    SCOPED_TRACE(c.pv);
    // The length field says something else: only the bytes count.
    const auto bytes = accept_enter(c.pv, 4, c.body);
    auto accept = PacketHcAcceptEnterNeoUnion::from(bytes, c.pv);
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->packet_length, 4);
    ASSERT_EQ(accept->char_info.size(), c.records);
    ASSERT_EQ(accept->char_info_raw.size(), c.records);
    const std::size_t kept = c.fixed + c.records * c.record_size;
    EXPECT_EQ(accept->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kept));
    for (std::size_t i = 0; i < c.records; ++i) {
      const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(c.fixed + i * c.record_size);
      EXPECT_EQ(
          accept->char_info_raw[i],
          std::vector<std::uint8_t>(start, start + static_cast<std::ptrdiff_t>(c.record_size)));
      EXPECT_EQ(accept->char_info[i].raw(), accept->char_info_raw[i]);
    }
    // Written back with the same version: the bytes that were kept.
    accept->fill_raw_with_packetver(c.pv);
    EXPECT_EQ(accept->raw().size(), kept);
    EXPECT_EQ(accept->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kept));
  }
}

TEST(PacketHcAcceptEnterNeoUnion, WritesTheListItHoldsInTheVersionsLayout) {
  auto accept = PacketHcAcceptEnterNeoUnion::from(accept_enter(20100412, 24, 0), 20100412);
  ASSERT_TRUE(accept);
  std::vector<CharacterInfoNeoUnion> characters(3);
  characters[1].gid = 150002;
  characters[1].name = chars_of<24>(U"Ana");
  accept->set_char_info(std::move(characters));
  EXPECT_TRUE(accept->char_info_raw.empty()) << "the setter touches nothing else";
  EXPECT_EQ(accept->raw().size(), 24u);

  accept->fill_raw_with_packetver(20100412);
  ASSERT_EQ(accept->raw().size(), 24u + 3 * 112);
  EXPECT_EQ(accept->raw()[2], 24) << "packet_length is written as held";
  EXPECT_EQ(accept->raw()[24 + 112], 0xF2);
  EXPECT_EQ(accept->raw()[24 + 112 + 78], 'A');
  ASSERT_EQ(accept->char_info_raw.size(), 3u);
  EXPECT_EQ(accept->char_info_raw[1].size(), 112u);

  accept->fill_raw();
  EXPECT_EQ(accept->raw().size(), 27u + 3 * 167) << "without a version: the full layouts";

  const std::string text = display_text(*accept);
  EXPECT_NE(text.find(" char_info([] as Vec)[27, 182]: \n  >CharacterInfoNeoUnion\n gid("),
            std::string::npos);
  EXPECT_NE(text.find("\n  >CharacterInfoNeoUnion\n gid(unsigned long as u32)[0, 4]: 150002,\n"),
            std::string::npos);
  const std::string json = accept->to_json(20100412);
  EXPECT_EQ(json,
            "{\n\"packet_id\": \"0x6b00\",\n\"packet_length\": 24,\n\"total_slot_num\": 0,\n"
            "\"premium_start_slot\": 0,\n\"premium_end_slot\": 0,\n\"dummy1_beginbilling\": -1,\n"
            "\"code\": 7,\n\"time1\": 8,\n\"time2\": 9,\n"
            "\"dummy2_endbilling\": \"bill\\u0000\\u0000\\u0000\"\n}");
}

TEST(PacketHcCharacterList, WholeFiveByteRecords) {
  struct Case {
    std::size_t length, records;
  };
  for (const Case c : {Case{4, 0}, Case{8, 0}, Case{9, 1}, Case{13, 1}, Case{14, 2}}) {
    SCOPED_TRACE(c.length);
    FixtureWriter w;
    w.u16(0x0448).i16(-32768);
    for (std::size_t i = 4; i < c.length; ++i) w.u8(static_cast<std::uint8_t>(i));
    auto list = PacketHcCharacterList::from(w.take());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->packet_length, -32768);
    ASSERT_EQ(list->character_list.size(), c.records);
    EXPECT_EQ(list->raw().size(), 4 + 5 * c.records);
  }
  EXPECT_FALSE(PacketHcCharacterList::from(testing::bytes_of({0x48, 0x04, 0x04})));

  auto list = PacketHcCharacterList::from(
      FixtureWriter().u16(0x0448).i16(14).u32(150001).u8(0).u32(150002).u8(2).take());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->character_list[1].dw_gid, 150002u);
  EXPECT_EQ(list->character_list[1].slot_idx, 2);
  EXPECT_EQ(display_text(*list),
            "PacketHcCharacterList\n"
            " packet_id(short as i16)[0, 2]: 0X4804,\n"
            " packet_length(short as i16)[2, 4]: 14,\n"
            " character_list([] as Vec)[4, 9]: \n"
            "  >CharacterList\n"
            " dw_gid(unsigned long as u32)[0, 4]: 150001,\n"
            " slot_idx(unsigned char as u8)[4, 5]: 0\n"
            "  >CharacterList\n"
            " dw_gid(unsigned long as u32)[0, 4]: 150002,\n"
            " slot_idx(unsigned char as u8)[4, 5]: 2");
  EXPECT_EQ(debug_text(*list),
            "PacketHcCharacterList { packet_id[0, 2]: \"[48, 04]\", packet_length[2, 4]: \"[0E, "
            "00]\", character_list[4, 9]: \"[[F1, 49, 02, 00, 00], [F2, 49, 02, 00, 02]]\" }");
  EXPECT_EQ(list->to_json(0), "{\n\"packet_id\": \"0x4804\",\n\"packet_length\": 14\n}");

  std::vector<CharacterList> one(1);
  one[0].dw_gid = 7;
  list->set_character_list(std::move(one));
  list->fill_raw();
  EXPECT_EQ(list->raw(), FixtureWriter().u16(0x0448).i16(14).u32(7).u8(0).take());
}

std::vector<std::uint8_t> header_bytes(PacketVer pv, std::size_t extra) {
  FixtureWriter w;
  w.u16(0x082D).i16(-1).i8(-3).i16(15).i8(9).i8(11).fixed_text("", 20);
  w.u16(0x006B).i16(pv >= 20100413 ? 27 : 24);
  if (pv >= 20100413) w.u8(12).u8(9).u8(11);
  w.i8(0).u32(7).u32(8).u32(9).fixed_text("", 7).fill(0xEE, extra);
  return w.take();
}

TEST(PacketHcAcceptEnterNeoUnionHeader, EmbedsTheAcceptancesFixedPart) {
  for (PacketVer pv : {20100412u, 20100413u}) {
    SCOPED_TRACE(pv);
    const std::size_t length = pv >= 20100413 ? 56 : 53;
    const auto bytes = header_bytes(pv, 0);
    ASSERT_EQ(bytes.size(), length);
    auto header = PacketHcAcceptEnterNeoUnionHeader::from(bytes, pv);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->raw(), bytes);
    EXPECT_EQ(header->max_char, 15);
    EXPECT_EQ(header->char_info.packet_id, 0x006B);
    EXPECT_EQ(header->char_info.code, 7u);
    EXPECT_EQ(header->char_info.total_slot_num, pv >= 20100413 ? 12 : 0);
    EXPECT_TRUE(header->char_info.char_info.empty());
    EXPECT_EQ(header->char_info_raw, std::vector<std::uint8_t>(bytes.begin() + 29, bytes.end()));
    EXPECT_EQ(header->char_info.raw(), header->char_info_raw);
    EXPECT_FALSE(PacketHcAcceptEnterNeoUnionHeader::from(std::span(bytes).first(length - 1), pv));
    header->fill_raw_with_packetver(pv);
    EXPECT_EQ(header->raw(), bytes);
  }
}

// Bytes after the fixed length are not the embedded message's records: the
// message is framed by its fixed length, and only those bytes are read.
TEST(PacketHcAcceptEnterNeoUnionHeader, ReadsExactlyItsFixedLength) {
  const auto bytes = header_bytes(20170830, 2 * 155);
  auto header = PacketHcAcceptEnterNeoUnionHeader::from(bytes, 20170830);
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->char_info.char_info.empty());
  EXPECT_EQ(header->char_info_raw.size(), 27u);
  EXPECT_EQ(header->raw(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 56));
}

TEST(PacketHcAcceptEnterNeoUnionHeader, FormsAndWritingSetRecords) {
  auto header = PacketHcAcceptEnterNeoUnionHeader::from(header_bytes(20100413, 0), 20100413);
  ASSERT_TRUE(header);
  const std::string text = display_text(*header);
  EXPECT_NE(text.find(" empty_buffer(char[] as char[])[9, 29]: ,\n"
                      " char_info(struct as Struct)[29, ?]: PacketHcAcceptEnterNeoUnion\n"
                      " packet_id(short as i16)[0, 2]: 0X6B00,\n"
                      " packet_length(short as i16)[2, 4]: 27,\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with(" char_info([] as Vec)[27, 182]: ")) << text;
  EXPECT_TRUE(debug_text(*header).ends_with(
      "char_info[29, ?]: \"[6B, 00, 1B, 00, 0C, 09, 0B, 00, 07, 00, 00, 00, 08, 00, 00, 00, 09, "
      "00, 00, 00, 00, 00, 00, 00, 00, 00, 00]\" }"))
      << debug_text(*header);
  EXPECT_EQ(header->to_json(20100413),
            "{\n\"packet_id\": \"0x2d08\",\n\"packet_len\": -1,\n\"char_slot\": -3,\n"
            "\"max_char\": 15,\n\"premium_slot_start\": 9,\n\"premium_slot_end\": 11,\n"
            "\"empty_buffer\": \"" +
                escaped_nuls(20) + "\"\n}");

  // Records set into the embedded message are written after its fixed part.
  PacketHcAcceptEnterNeoUnion inner = header->char_info;
  inner.set_char_info(std::vector<CharacterInfoNeoUnion>(2));
  header->set_char_info(std::move(inner));
  EXPECT_EQ(header->char_info_raw.size(), 27u) << "the setter touches nothing else";
  header->fill_raw_with_packetver(20100413);
  ASSERT_EQ(header->raw().size(), 56u + 2 * 112);
  EXPECT_EQ(header->char_info_raw.size(), 27u + 2 * 112);
  EXPECT_EQ(header->raw()[2], 0xFF) << "packet_len is written as held";
}

}  // namespace
}  // namespace kelvanor::packets::character_list_test
