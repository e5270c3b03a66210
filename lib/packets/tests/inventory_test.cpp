// The inventory and equipment messages: the item records and the six lists,
// equipping and unequipping (the wear answer by packet version), item
// identification and card composition, with byte vectors worked out by hand
// and the text and JSON forms.

#include <kelvanor/packets/messages/inventory.hpp>

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::inventory_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::kNewest;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

const LayoutCase kWear{&PacketCzReqWearEquip::type_desc(),
                       {{0u, kNewest, 6}},
                       {
                           {"packet_id", "short as i16", 2, {0}},
                           {"index", "unsigned short as u16", 2, {2}},
                           {"wear_location", "unsigned short as u16", 2, {4}},
                       }};

const LayoutCase kWearAck{&PacketZcReqWearEquipAck::type_desc(),
                          {{0u, 20101122u, 7}, {20101123u, kNewest, 9}},
                          {
                              {"packet_id", "short as i16", 2, {0, 0}},
                              {"index", "unsigned short as u16", 2, {2, 2}},
                              {"wear_location", "unsigned short as u16", 2, {4, 4}},
                              {"view_id", "unsigned short as u16", 2, {-1, 6}},
                              {"result", "unsigned char as u8", 1, {6, 8}},
                          }};

const LayoutCase kWearAck2{&PacketZcReqWearEquipAck2::type_desc(),
                           {{0u, kNewest, 9}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"index", "unsigned short as u16", 2, {2}},
                               {"wear_location", "unsigned short as u16", 2, {4}},
                               {"view_id", "unsigned short as u16", 2, {6}},
                               {"result", "unsigned char as u8", 1, {8}},
                           }};

const LayoutCase kTakeoff{&PacketCzReqTakeoffEquip::type_desc(),
                          {{0u, kNewest, 4}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"index", "unsigned short as u16", 2, {2}},
                          }};

const LayoutCase kTakeoffAck{&PacketZcReqTakeoffEquipAck::type_desc(),
                             {{0u, kNewest, 7}},
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"index", "unsigned short as u16", 2, {2}},
                                 {"wear_location", "unsigned short as u16", 2, {4}},
                                 {"result", "unsigned char as u8", 1, {6}},
                             }};

const LayoutCase kTakeoffAck2{&PacketZcReqTakeoffEquipAck2::type_desc(),
                              {{0u, kNewest, 7}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"index", "unsigned short as u16", 2, {2}},
                                  {"wear_location", "unsigned short as u16", 2, {4}},
                                  {"result", "unsigned char as u8", 1, {6}},
                              }};

const LayoutCase kArrow{&PacketZcEquipArrow::type_desc(),
                        {{0u, kNewest, 4}},
                        {
                            {"packet_id", "short as i16", 2, {0}},
                            {"index", "short as i16", 2, {2}},
                        }};

const LayoutCase kDamaged{&PacketZcEquipitemDamaged::type_desc(),
                          {{0u, kNewest, 8}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"wear_location", "unsigned short as u16", 2, {2}},
                              {"account_id", "unsigned long as u32", 4, {4}},
                          }};

const LayoutCase kBind{&PacketZcNotifyBindOnEquip::type_desc(),
                       {{0u, kNewest, 4}},
                       {
                           {"packet_id", "short as i16", 2, {0}},
                           {"index", "unsigned short as u16", 2, {2}},
                       }};

const LayoutCase kIdentify{&PacketCzReqItemidentify::type_desc(),
                           {{0u, kNewest, 4}},
                           {
                               {"packet_id", "short as i16", 2, {0}},
                               {"index", "short as i16", 2, {2}},
                           }};

const LayoutCase kIdentifyAck{&PacketZcAckItemidentify::type_desc(),
                              {{0u, kNewest, 5}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"index", "short as i16", 2, {2}},
                                  {"result", "unsigned char as u8", 1, {4}},
                              }};

const LayoutCase kCompositionListReq{&PacketCzReqItemcompositionList::type_desc(),
                                     {{0u, kNewest, 4}},
                                     {
                                         {"packet_id", "short as i16", 2, {0}},
                                         {"card_index", "short as i16", 2, {2}},
                                     }};

const LayoutCase kComposition{&PacketCzReqItemcomposition::type_desc(),
                              {{0u, kNewest, 6}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"card_index", "short as i16", 2, {2}},
                                  {"equip_index", "short as i16", 2, {4}},
                              }};

const LayoutCase kCompositionAck{&PacketZcAckItemcomposition::type_desc(),
                                 {{0u, kNewest, 7}},
                                 {
                                     {"packet_id", "short as i16", 2, {0}},
                                     {"equip_index", "short as i16", 2, {2}},
                                     {"card_index", "short as i16", 2, {4}},
                                     {"result", "unsigned char as u8", 1, {6}},
                                 }};

TEST(Inventory, FixedLayoutsReadTheirSlices) {
  for (const LayoutCase* layout :
       {&kWear, &kWearAck, &kWearAck2, &kTakeoff, &kTakeoffAck, &kTakeoffAck2, &kArrow, &kDamaged,
        &kBind, &kIdentify, &kIdentifyAck, &kCompositionListReq, &kComposition, &kCompositionAck}) {
    testing::expect_layout(*layout);
  }
}

TEST(Inventory, IdentityAndTheDecoder) {
  struct Case {
    const TypeDesc* type;
    std::uint16_t id;
    std::string_view text;
    std::size_t length;
  };
  const Case cases[] = {
      {&PacketZcNormalItemlist::type_desc(), 0x00a3, "0xa300", 4},
      {&PacketZcEquipmentItemlist::type_desc(), 0x00a4, "0xa400", 4},
      {&PacketZcNormalItemlist2::type_desc(), 0x01ee, "0xee01", 4},
      {&PacketZcEquipmentItemlist2::type_desc(), 0x0295, "0x9502", 4},
      {&PacketZcNormalItemlist3::type_desc(), 0x02e8, "0xe802", 4},
      {&PacketZcEquipmentItemlist3::type_desc(), 0x02d0, "0xd002", 4},
      {&PacketCzReqWearEquip::type_desc(), 0x00a9, "0xa900", 6},
      {&PacketZcReqWearEquipAck::type_desc(), 0x00aa, "0xaa00", 9},
      {&PacketZcReqWearEquipAck2::type_desc(), 0x08d0, "0xd008", 9},
      {&PacketCzReqTakeoffEquip::type_desc(), 0x00ab, "0xab00", 4},
      {&PacketZcReqTakeoffEquipAck::type_desc(), 0x00ac, "0xac00", 7},
      {&PacketZcReqTakeoffEquipAck2::type_desc(), 0x08d1, "0xd108", 7},
      {&PacketZcEquipArrow::type_desc(), 0x013c, "0x3c01", 4},
      {&PacketZcEquipitemDamaged::type_desc(), 0x02bb, "0xbb02", 8},
      {&PacketZcNotifyBindOnEquip::type_desc(), 0x02d3, "0xd302", 4},
      {&PacketZcItemidentifyList::type_desc(), 0x0177, "0x7701", 4},
      {&PacketCzReqItemidentify::type_desc(), 0x0178, "0x7801", 4},
      {&PacketZcAckItemidentify::type_desc(), 0x0179, "0x7901", 5},
      {&PacketCzReqItemcompositionList::type_desc(), 0x017a, "0x7a01", 4},
      {&PacketZcItemcompositionList::type_desc(), 0x017b, "0x7b01", 4},
      {&PacketCzReqItemcomposition::type_desc(), 0x017c, "0x7c01", 6},
      {&PacketZcAckItemcomposition::type_desc(), 0x017d, "0x7d01", 7},
  };
  std::vector<testing::IdentityCase> identities;
  std::vector<testing::DecodedCase> decoded;
  for (const Case& c : cases) {
    identities.push_back({c.type, 20120307, c.text, c.length});
    decoded.push_back({c.id, 20120307, c.type});
  }
  testing::expect_identity(identities);
  testing::expect_decoded(decoded);
  EXPECT_EQ(packets_parser::packet_len(0x00aa, 20101122), 7u);
  EXPECT_EQ(packets_parser::packet_len(0x00aa, 20101123), 9u);
  for (std::uint16_t id : {0x00a3, 0x00a4, 0x01ee, 0x0295, 0x02e8, 0x02d0, 0x0177, 0x017b}) {
    EXPECT_TRUE(packets_parser::is_variable_length(id, 20120307)) << id;
  }
}

TEST(Inventory, ListsCountWholeItems) {
  FixtureWriter out;
  out.u16(0x00a3).i16(0);
  for (int i = 0; i < 4; ++i)
    out.i16(static_cast<std::int16_t>(i + 2)).u16(501).u8(0).u8(1).i16(5).u16(0);
  const Bytes all = out.take();
  struct Case {
    std::size_t length;
    std::size_t items;
  };
  for (const Case c : {Case{4, 0}, Case{13, 0}, Case{24, 2}, Case{27, 2}, Case{44, 4}}) {
    auto list = PacketZcNormalItemlist::from(std::span(all).first(c.length));
    ASSERT_TRUE(list) << c.length;
    ASSERT_EQ(list->item_info.size(), c.items) << c.length;
    EXPECT_EQ(list->raw().size(), 4 + 10 * c.items);
  }
  EXPECT_FALSE(PacketZcNormalItemlist::from(std::span(all).first(3)));
  auto two = PacketZcNormalItemlist::from(std::span(all).first(24));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->item_info[1].index, 3);
  EXPECT_TRUE(two->item_info[1].is_identified);
  two->fill_raw();
  EXPECT_EQ(two->raw(), Bytes(all.begin(), all.begin() + 24)) << "the length field stays 0";

  Bytes equip(60, 0);
  equip[0] = 0xD0;
  equip[1] = 0x02;
  equip[2] = 60;
  auto three = PacketZcEquipmentItemlist3::from(equip);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->item_info.size(), 2u);
  EXPECT_EQ(three->raw().size(), 60u);
  EXPECT_EQ(three->to_json(0), "{\n\"packet_id\": \"0xd002\",\n\"packet_length\": 60\n}");
  auto one = PacketZcEquipmentItemlist3::from(std::span(equip).first(59));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->item_info.size(), 1u);
  EXPECT_EQ(one->raw().size(), 32u);
  EXPECT_EQ(PacketZcEquipmentItemlist2::from(std::span(equip).first(27))->item_info.size(), 0u);
}

TEST(Inventory, TextFormsOfTheItemRecords) {
  FixtureWriter out;
  out.u16(0x01ee).i16(22).i16(2).u16(501).u8(0).u8(1).i16(5).u16(0).zeros(8);
  auto list = PacketZcNormalItemlist2::from(out.take());
  ASSERT_TRUE(list);
  EXPECT_EQ(display_text(*list),
            "PacketZcNormalItemlist2\n packet_id(short as i16)[0, 2]: 0XEE01,\n "
            "packet_length(short as i16)[2, 4]: 22,\n item_info([] as Vec)[4, 22]: \n  "
            ">NormalitemExtrainfo2\n index(short as i16)[0, 2]: 2,\n itid(unsigned short as "
            "u16)[2, 4]: 501,\n atype(unsigned char as u8)[4, 5]: 0,\n is_identified(bool as "
            "bool)[5, 6]: true,\n count(short as i16)[6, 8]: 5,\n wear_state(unsigned short as "
            "u16)[8, 10]: 0,\n slot(struct as Struct)[10, 18]: EQUIPSLOTINFO\n card1(unsigned "
            "short as u16)[0, 2]: 0,\n card2(unsigned short as u16)[2, 4]: 0,\n card3(unsigned "
            "short as u16)[4, 6]: 0,\n card4(unsigned short as u16)[6, 8]: 0");
  EXPECT_TRUE(debug_text(*list).ends_with(
      "item_info[4, 22]: \"[[02, 00, F5, 01, 00, 01, 05, 00, 00, 00, 00, 00, 00, 00, 00, 00, 00, "
      "00]]\" }"))
      << debug_text(*list);
  EXPECT_EQ(list->to_json(0), "{\n\"packet_id\": \"0xee01\",\n\"packet_length\": 22\n}");

  FixtureWriter item;
  item.i16(7).u16(1201).u8(4).u8(1).u16(2).u16(2).u8(0).u8(4).zeros(8).i32(0).u16(0).u16(0);
  auto record = EquipmentitemExtrainfo301::from(item.take());
  ASSERT_TRUE(record);
  EXPECT_EQ(display_text(*record),
            "EquipmentitemExtrainfo301\n index(short as i16)[0, 2]: 7,\n itid(unsigned short as "
            "u16)[2, 4]: 1201,\n atype(unsigned char as u8)[4, 5]: 4,\n is_identified(bool as "
            "bool)[5, 6]: true,\n location(unsigned short as u16)[6, 8]: 2,\n "
            "wear_state(unsigned short as u16)[8, 10]: 2,\n is_damaged(bool as bool)[10, 11]: "
            "false,\n refining_level(unsigned char as u8)[11, 12]: 4,\n slot(struct as "
            "Struct)[12, 20]: EQUIPSLOTINFO\n card1(unsigned short as u16)[0, 2]: 0,\n "
            "card2(unsigned short as u16)[2, 4]: 0,\n card3(unsigned short as u16)[4, 6]: 0,\n "
            "card4(unsigned short as u16)[6, 8]: 0,\n hire_expire_date(long as i32)[20, 24]: 0,\n "
            "bind_on_equip_type(unsigned short as u16)[24, 26]: 0,\n "
            "w_item_sprite_number(unsigned short as u16)[26, 28]: 0");
  EXPECT_NE(debug_text(*record).find("itid[2, 4]: \"[B1, 04]\""), std::string::npos);
}

TEST(Inventory, WearAnswerByPacketVersion) {
  const Bytes bytes = bytes_of({0xAA, 0x00, 0x05, 0x00, 0x10, 0x00, 0x01});
  auto old = PacketZcReqWearEquipAck::from(bytes, 20101122);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->index, 5);
  EXPECT_EQ(old->wear_location, 16);
  EXPECT_EQ(old->view_id, 0);
  EXPECT_EQ(old->result, 1);
  EXPECT_EQ(old->raw(), bytes);
  EXPECT_FALSE(PacketZcReqWearEquipAck::from(bytes, 20101123));
  Bytes eight = bytes;
  eight.push_back(0);
  EXPECT_FALSE(PacketZcReqWearEquipAck::from(eight, 20101123));
  const std::string text = display_text(*old);
  EXPECT_NE(text.find("view_id(unsigned short as u16)[6, 8]: 0,\n result(unsigned char as u8)[8, "
                      "9]: 1"),
            std::string::npos);
  old->fill_raw();
  EXPECT_EQ(old->raw().size(), 9u);
  old->fill_raw_with_packetver(20101122);
  EXPECT_EQ(old->raw(), bytes);
}

TEST(Inventory, RequestsAndNumberLists) {
  PacketCzReqWearEquip wear;
  wear.index = 2;
  wear.wear_location = 256;
  wear.fill_raw();
  EXPECT_EQ(wear.raw(), bytes_of({0xA9, 0x00, 0x02, 0x00, 0x00, 0x01}));
  PacketCzReqTakeoffEquip takeoff;
  takeoff.index = 2;
  takeoff.fill_raw();
  EXPECT_EQ(takeoff.raw(), bytes_of({0xAB, 0x00, 0x02, 0x00}));
  PacketCzReqItemcomposition compose;
  compose.card_index = 5;
  compose.equip_index = 9;
  compose.fill_raw();
  EXPECT_EQ(compose.raw(), bytes_of({0x7C, 0x01, 0x05, 0x00, 0x09, 0x00}));
  PacketCzReqItemidentify identify;
  identify.index = static_cast<std::int16_t>(40000);
  identify.fill_raw();
  EXPECT_EQ(identify.raw(), bytes_of({0x78, 0x01, 0x40, 0x9C}));
  EXPECT_TRUE(display_text(identify).ends_with("index(short as i16)[2, 4]: -25536"));

  const Bytes bytes = bytes_of({0x77, 0x01, 0x09, 0x00, 0x02, 0x00, 0x05, 0x00, 0x07});
  auto list = PacketZcItemidentifyList::from(bytes);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->itidlist, (std::vector<std::uint16_t>{2, 5}));
  EXPECT_EQ(list->itidlist_raw.size(), 5u);
  EXPECT_EQ(list->raw(), bytes);
  EXPECT_TRUE(display_text(*list).ends_with("itidlist(unsigned short[] as u16[])[4, ?]: [25]"));
  list->fill_raw();
  EXPECT_EQ(list->raw(), Bytes(bytes.begin(), bytes.end() - 1));
  EXPECT_EQ(list->packet_length, 9);
  const PacketZcItemcompositionList empty;
  EXPECT_EQ(empty.to_json(0),
            "{\n\"packet_id\": \"0x7b01\",\n\"packet_length\": 0,\n\"itidlist\": []\n}");

  auto arrow = PacketZcEquipArrow::from(bytes_of({0x3C, 0x01, 0xFF, 0xFF}));
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->index, -1);
  EXPECT_NE(arrow->to_json(0).find("\"index\": -1"), std::string::npos);
  testing::expect_json_error<PacketZcNotifyBindOnEquip>(R"({"index": "-1"})",
                                                        "Invalid value -1 for index");
  auto bind = read_json<PacketZcNotifyBindOnEquip>(R"({"index": "+7"})");
  ASSERT_TRUE(bind);
  EXPECT_EQ(bind->index, 7);
}

}  // namespace
}  // namespace kelvanor::packets::inventory_test
