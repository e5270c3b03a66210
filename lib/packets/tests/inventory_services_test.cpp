// The inventory messages of item making, hotkey changes, refining and repair,
// the equipment view and the inventory notices: fixed layouts against their
// tables, the nested records written first and then copied, the lists and
// byte vectors worked out by hand.

#include <string>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::inventory_services_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::chars_of;
using testing::kNewest;
using testing::LayoutCase;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

const LayoutCase kAckMaking{&PacketZcAckReqmakingitem::type_desc(),
                            {{0u, kNewest, 6}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"result", "short as i16", 2, {2}},
                                {"itid", "unsigned short as u16", 2, {4}},
                            }};

const LayoutCase kReqMakingitem{&PacketCzReqMakingitem::type_desc(),
                                {{0u, kNewest, 6}},
                                {
                                    {"packet_id", "short as i16", 2, {0}},
                                    {"mk_type", "short as i16", 2, {2}},
                                    {"id", "unsigned short as u16", 2, {4}},
                                }};

const LayoutCase kItemCreate{&PacketCzItemCreate::type_desc(),
                             {{0u, kNewest, 26}},
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"item_name", "char[] as char[]", 24, {2}},
                             }};

const LayoutCase kAckRefining{&PacketZcAckItemrefining::type_desc(),
                              {{0u, kNewest, 8}},
                              {
                                  {"packet_id", "short as i16", 2, {0}},
                                  {"result", "short as i16", 2, {2}},
                                  {"item_index", "short as i16", 2, {4}},
                                  {"refining_level", "short as i16", 2, {6}},
                              }};

const LayoutCase kAckRepair{&PacketZcAckItemrepair::type_desc(),
                            {{0u, kNewest, 5}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"index", "short as i16", 2, {2}},
                                {"result", "unsigned char as u8", 1, {4}},
                            }};

const LayoutCase kWeaponRefine{&PacketCzReqWeaponrefine::type_desc(),
                               {{0u, kNewest, 6}},
                               {
                                   {"packet_id", "short as i16", 2, {0}},
                                   {"index", "int as i32", 4, {2}},
                               }};

const LayoutCase kAckWeaponRefine{&PacketZcAckWeaponrefine::type_desc(),
                                  {{0u, kNewest, 8}},
                                  {
                                      {"packet_id", "short as i16", 2, {0}},
                                      {"msg", "int as i32", 4, {2}},
                                      {"itid", "unsigned short as u16", 2, {6}},
                                  }};

const LayoutCase kMicroscopeReq{&PacketCzEquipwinMicroscope::type_desc(),
                                {{0u, kNewest, 6}},
                                {
                                    {"packet_id", "short as i16", 2, {0}},
                                    {"aid", "unsigned long as u32", 4, {2}},
                                }};

const LayoutCase kCashDelete{&PacketZcCashItemDelete::type_desc(),
                             {{0u, kNewest, 6}},
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"index", "short as i16", 2, {2}},
                                 {"itid", "unsigned short as u16", 2, {4}},
                             }};

const LayoutCase kWinOpen{&PacketZcItemlistwinOpen::type_desc(),
                          {{0u, kNewest, 6}},
                          {
                              {"packet_id", "short as i16", 2, {0}},
                              {"atype", "long as i32", 4, {2}},
                          }};

const LayoutCase kWinRes{&PacketCzItemlistwinRes::type_desc(),
                         {{0u, kNewest, 14}},
                         {
                             {"packet_id", "short as i16", 2, {0}},
                             {"packet_length", "short as i16", 2, {2}},
                             {"atype", "long as i32", 4, {4}},
                             {"action", "long as i32", 4, {8}},
                             {"material_list", "unsigned short as u16", 2, {12}},
                         }};

const LayoutCase kExpansion{&PacketZcInventoryExpansionInfo::type_desc(),
                            {{0u, kNewest, 4}},
                            {
                                {"packet_id", "short as i16", 2, {0}},
                                {"expansion_size", "short as i16", 2, {2}},
                            }};

const LayoutCase kOverweight{&PacketZcOverweightPercent::type_desc(),
                             {{0u, kNewest, 6}},
                             {
                                 {"packet_id", "short as i16", 2, {0}},
                                 {"percent", "int as i32", 4, {2}},
                             }};

TEST(InventoryServices, FixedLayoutsReadTheirSlices) {
  for (const LayoutCase* layout : {&kAckMaking, &kReqMakingitem, &kItemCreate, &kAckRefining,
                                   &kAckRepair, &kWeaponRefine, &kAckWeaponRefine, &kMicroscopeReq,
                                   &kCashDelete, &kWinOpen, &kWinRes, &kExpansion, &kOverweight}) {
    testing::expect_layout(*layout);
  }
  const testing::DecodedCase decoded[] = {
      {0x018d, 20120307, &PacketZcMakableitemlist::type_desc()},
      {0x018e, 20120307, &PacketCzReqmakingitem::type_desc()},
      {0x025a, 20120307, &PacketZcMakingitemList::type_desc()},
      {0x02ba, 20120307, &PacketCzShortcutKeyChange::type_desc()},
      {0x01fc, 20120307, &PacketZcRepairitemlist::type_desc()},
      {0x01fd, 20120307, &PacketCzReqItemrepair::type_desc()},
      {0x0221, 20120307, &PacketZcNotifyWeaponitemlist::type_desc()},
      {0x02d7, 20120307, &PacketZcEquipwinMicroscope::type_desc()},
      {0x07e4, 20120307, &PacketCzItemlistwinRes::type_desc()},
      {0x0b18, 20200101, &PacketZcInventoryExpansionInfo::type_desc()},
  };
  testing::expect_decoded(decoded);
  EXPECT_FALSE(packets_parser::is_variable_length(0x07e4, 20120307));
  Bytes res(20, 0);
  res[0] = 0xE4;
  res[1] = 0x07;
  res[2] = 99;
  auto read = PacketCzItemlistwinRes::from(res);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->raw().size(), 14u);
}

TEST(InventoryServices, NestedRecordsAreWrittenThenCopied) {
  PacketCzReqItemrepair repair;
  repair.target_item_info.index = 5;
  repair.target_item_info.itid = 1201;
  repair.target_item_info.refining_level = 7;
  repair.target_item_info.slot.card1 = 4001;
  repair.fill_raw();
  EXPECT_EQ(repair.raw(),
            bytes_of({0xFD, 0x01, 0x05, 0x00, 0xB1, 0x04, 0x07, 0xA1, 0x0F, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(repair.target_item_info_raw.size(), 13u);

  PacketCzReqmakingitem making;
  making.info.itid = 513;
  making.info.material_id = {3, 4, 5};
  making.fill_raw();
  EXPECT_EQ(making.raw(), bytes_of({0x8E, 0x01, 0x01, 0x02, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00}));
  EXPECT_TRUE(
      display_text(making.info).ends_with("material_id(unsigned short[] as u16[])[2, 8]: [345]"));
  EXPECT_NE(display_text(making).find("info(struct as Struct)[2, ?]: MakableitemInfo\n"),
            std::string::npos);

  PacketCzReqWeaponrefine refine;
  refine.index = 3;
  refine.fill_raw();
  EXPECT_EQ(refine.raw(), bytes_of({0x22, 0x02, 0x03, 0x00, 0x00, 0x00}));

  const Bytes change = bytes_of({0xBA, 0x02, 0x03, 0x00, 0x01, 0x2C, 0x01, 0x00, 0x00, 0x05, 0x00});
  auto hotkey = PacketCzShortcutKeyChange::from(change);
  ASSERT_TRUE(hotkey);
  EXPECT_EQ(hotkey->index, 3);
  EXPECT_EQ(hotkey->short_cut_key.is_skill, 1);
  EXPECT_EQ(hotkey->short_cut_key.id, 300u);
  EXPECT_EQ(hotkey->short_cut_key.count, 5);
  hotkey->fill_raw();
  EXPECT_EQ(hotkey->raw(), change);
  auto all_ones = ShortCutKey::from(Bytes(7, 0xFF));
  ASSERT_TRUE(all_ones);
  EXPECT_EQ(all_ones->is_skill, -1);
  EXPECT_EQ(all_ones->id, 4294967295u);
  EXPECT_EQ(all_ones->count, -1);
}

TEST(InventoryServices, ListsCountWholeElements) {
  FixtureWriter makable;
  makable.u16(0x018d).i16(20).u16(1).u16(2).u16(3).u16(4).u16(5).u16(6).u16(7).u16(8).u8(9);
  auto list = PacketZcMakableitemlist::from(makable.take());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->info.size(), 2u);
  EXPECT_EQ(list->raw().size(), 20u);

  auto repairs = PacketZcRepairitemlist::from(Bytes(4 + 26 + 5, 0));
  ASSERT_TRUE(repairs);
  EXPECT_EQ(repairs->item_list.size(), 2u);
  EXPECT_EQ(repairs->raw().size(), 30u);

  auto making = PacketZcMakingitemList::from(bytes_of({0x5A, 0x02, 0x07, 0x00, 0x01, 0x02, 0x03}));
  ASSERT_TRUE(making);
  EXPECT_EQ(making->id_list, (std::vector<std::uint16_t>{0x0201}));
  EXPECT_EQ(making->id_list_raw.size(), 3u);
  EXPECT_EQ(making->raw().size(), 7u);

  FixtureWriter view;
  view.u16(0x02d7).i16(71).fixed_text("Someone", 24).zeros(15);
  Bytes head = view.take();
  head[4 + 7] = 0xE9;
  ASSERT_EQ(head.size(), 43u);
  auto empty = PacketZcEquipwinMicroscope::from(head);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->item_info.empty());
  EXPECT_TRUE(display_text(*empty).ends_with("item_info([] as Vec)[43, 71]: "));
  EXPECT_EQ(empty->character_name[7], U'\u00E9');
  EXPECT_NE(display_text(*empty).find("Someone\xC3\xA9,"), std::string::npos);
  empty->fill_raw();
  EXPECT_EQ(empty->raw(), head);
  struct Case {
    std::size_t length;
    std::size_t items;
    std::size_t raw;
  };
  for (const Case c : {Case{71, 1, 71}, Case{98, 1, 71}, Case{99, 2, 99}}) {
    Bytes bytes = head;
    bytes.resize(c.length, 0);
    auto shown = PacketZcEquipwinMicroscope::from(bytes);
    ASSERT_TRUE(shown) << c.length;
    EXPECT_EQ(shown->item_info.size(), c.items) << c.length;
    EXPECT_EQ(shown->raw().size(), c.raw) << c.length;
  }
  EXPECT_FALSE(PacketZcEquipwinMicroscope::from(std::span(head).first(42)));
}

TEST(InventoryServices, NoticesAndTheCreateRequest) {
  const Bytes bytes = bytes_of({0x99, 0x02, 0x05, 0x00, 0xF5, 0x01});
  auto deleted = PacketZcCashItemDelete::from(bytes);
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->index, 5);
  EXPECT_EQ(deleted->itid, 501);
  deleted->fill_raw();
  EXPECT_EQ(deleted->raw(), bytes);

  auto create =
      read_json<PacketCzItemCreate>("{\"item_name\": \"\\u0141" + std::string(29, 'a') + "\"}");
  ASSERT_TRUE(create);
  EXPECT_EQ(create->item_name[23], U'a');
  create->fill_raw();
  ASSERT_EQ(create->raw().size(), 26u);
  EXPECT_EQ(create->raw()[2], 0x41);
  EXPECT_EQ(create->raw()[25], 'a');
  EXPECT_EQ(chars_of<3>(U"abc")[2], U'c');
}

TEST(InventoryServices, HotkeyListsHoldAFixedNumberOfSlots) {
  FixtureWriter out;
  out.u16(0x02b9);
  for (int i = 0; i < 27; ++i) out.i8(static_cast<std::int8_t>(i % 2)).u32(300 + i).i16(5);
  Bytes bytes = out.take();
  ASSERT_EQ(bytes.size(), 191u);
  auto list = PacketZcShortcutKeyList::from(bytes);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->short_cut_key.size(), 27u);
  EXPECT_EQ(list->short_cut_key[26].id, 326u);
  EXPECT_EQ(list->short_cut_key_raw[26], Bytes(bytes.begin() + 184, bytes.end()));
  const std::string text = display_text(*list);
  EXPECT_EQ(testing::line_count(text), 111u);
  EXPECT_NE(text.find("\n short_cut_key([] as Vec)[2, 9]: \n  >ShortCutKey\n is_skill(char as "
                      "i8)[0, 1]: 0,\n id(unsigned long as u32)[1, 5]: 300,\n"),
            std::string::npos);
  EXPECT_EQ(list->to_json(0), "{\n\"packet_id\": \"0xb902\"\n}");
  EXPECT_FALSE(PacketZcShortcutKeyList::from(std::span(bytes).first(190)));
  Bytes longer = bytes;
  longer.resize(200, 0xEE);
  auto kept = PacketZcShortcutKeyList::from(longer);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->raw(), bytes);
  EXPECT_EQ(packets_parser::packet_len(0x02b9, 20120307), 191u);

  auto v2 = PacketZcShortcutKeyListV2::from(Bytes(268, 0));
  ASSERT_TRUE(v2);
  EXPECT_EQ(v2->short_cut_key.size(), 38u);
  EXPECT_FALSE(PacketZcShortcutKeyListV2::from(Bytes(267, 0)));

  // The writer writes the slots it holds.
  auto from_json = read_json<PacketZcShortcutKeyList>(R"({"short_cut_key": [1]})");
  ASSERT_TRUE(from_json);
  EXPECT_TRUE(from_json->short_cut_key.empty());
  from_json->fill_raw();
  EXPECT_EQ(from_json->raw().size(), 2u);
  from_json->set_short_cut_key(std::vector<ShortCutKey>(3));
  from_json->fill_raw();
  EXPECT_EQ(from_json->raw().size(), 23u);
}

}  // namespace
}  // namespace kelvanor::packets::inventory_services_test
