// The auction and quest messages: every fixed layout against its table (the
// quest with its three hunt slots included), the catalogue of ids and
// lengths, the lists counted by the input's length, the auction search
// records with their cards, and missions that hold more hunt records than
// the three they are read with.

#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "catalogue_check.hpp"
#include "layout_sweep.hpp"
#include "test_bytes.hpp"

namespace kelvanor::packets::auction_quest_test {
namespace {

using test_support::FixtureWriter;
using testing::bytes_of;
using testing::fixed_layout;
using testing::kBool;
using testing::kChars;
using testing::kI16;
using testing::kI32;
using testing::kI8;
using testing::kList;
using testing::kLong;
using testing::kU16;
using testing::kU32;
using testing::kU8;
using testing::read_json;
using Bytes = std::vector<std::uint8_t>;

TEST(AuctionQuest, EveryFixedLayoutReadsItsSlices) {
  const testing::LayoutCase layouts[] = {
      fixed_layout(PacketCzAuctionCreate::type_desc(), 4, {{"atype", kI16, 2}}),
      fixed_layout(PacketCzAuctionAddItem::type_desc(), 8,
                   {{"index", kI16, 2}, {"count", kI32, 4}}),
      fixed_layout(PacketCzAuctionAdd::type_desc(), 12,
                   {{"now_money", kU32, 4}, {"max_money", kU32, 4}, {"delete_hour", kI16, 2}}),
      fixed_layout(PacketCzAuctionAddCancel::type_desc(), 6, {{"auction_id", kU32, 4}}),
      fixed_layout(PacketCzAuctionBuy::type_desc(), 10,
                   {{"auction_id", kU32, 4}, {"money", kU32, 4}}),
      fixed_layout(PacketZcAuctionResult::type_desc(), 3, {{"result", kI8, 1}}),
      fixed_layout(
          PacketCzAuctionItemSearch::type_desc(), 34,
          {{"atype", kI16, 2}, {"auction_id", kU32, 4}, {"name", kChars, 24}, {"page", kU16, 2}}),
      fixed_layout(PacketZcAckAuctionAddItem::type_desc(), 5,
                   {{"index", kI16, 2}, {"result", kU8, 1}}),
      fixed_layout(PacketCzAuctionReqMyInfo::type_desc(), 4, {{"atype", kI16, 2}}),
      fixed_layout(PacketCzAuctionReqMySellStop::type_desc(), 6, {{"auction_id", kU32, 4}}),
      fixed_layout(PacketZcAuctionAckMySellStop::type_desc(), 4, {{"result", kI16, 2}}),
      fixed_layout(PacketZcAuctionWindows::type_desc(), 6, {{"atype", kI32, 4}}),
      fixed_layout(PacketCzHuntinglist::type_desc(), 2, {}),
      fixed_layout(PacketZcDelQuest::type_desc(), 6, {{"quest_id", kU32, 4}}),
      fixed_layout(PacketCzActiveQuest::type_desc(), 7,
                   {{"quest_id", kU32, 4}, {"active", kBool, 1}}),
      fixed_layout(PacketZcActiveQuest::type_desc(), 7,
                   {{"quest_id", kU32, 4}, {"active", kBool, 1}}),
      fixed_layout(PacketZcQuestNotifyEffect::type_desc(), 14,
                   {{"npc_id", kU32, 4},
                    {"x_pos", kI16, 2},
                    {"y_pos", kI16, 2},
                    {"effect", kI16, 2},
                    {"atype", kI16, 2}}),
      // Three hunt slots of 30 bytes, printed with the first one's span.
      testing::single_band_layout(PacketZcAddQuest::type_desc(), 107,
                                  {testing::u32_at("quest_id", 2),
                                   testing::bool_at("active", 6),
                                   {"quest_svr_time", kLong, 4, {7}},
                                   {"quest_end_time", kLong, 4, {11}},
                                   testing::i16_at("count", 15),
                                   {"hunt", kList, 90, {17}, "17, 47"}}),
  };
  for (const testing::LayoutCase& layout : layouts) testing::expect_layout(layout);
}

// The fixed parts of the list messages and the records, as printed.
TEST(AuctionQuest, ListMessagesAndRecordsAsDeclared) {
  const testing::DeclaredType declared[] = {
      {&PacketZcAuctionItemReqSearch::type_desc(),
       12,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"max_page", kI32, "4, 8"},
        {"number", kI32, "8, 12"},
        {"auction_item_list", kList, "12, 95"}}},
      {&AuctionItemSearchInfo::type_desc(),
       83,
       {{"auction_id", kU32, "0, 4"},
        {"seller_name", kChars, "4, 28"},
        {"itid", kU16, "28, 30"},
        {"atype", kI32, "30, 34"},
        {"count", kI16, "34, 36"},
        {"is_identified", kBool, "36, 37"},
        {"is_damaged", kBool, "37, 38"},
        {"refining_level", kU8, "38, 39"},
        {"slot", "struct as Struct", "39, 47"},
        {"now_price", kI32, "47, 51"},
        {"max_price", kI32, "51, 55"},
        {"buyer_name", kChars, "55, 79"},
        {"delete_time", kLong, "79, 83"}}},
      {&PacketZcHuntinglist::type_desc(),
       4,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"hunting_list", kList, "4, 16"}}},
      {&PacketZcUpdateMissionHunt::type_desc(),
       6,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"count", kI16, "4, 6"},
        {"mob_hunt_list", kList, "6, 18"}}},
      {&PacketZcAllQuestList::type_desc(),
       8,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"quest_count", kI32, "4, 8"},
        {"quest_list", kList, "8, 13"}}},
      {&PacketZcAllQuestMission::type_desc(),
       8,
       {{"packet_id", kI16, "0, 2"},
        {"packet_length", kI16, "2, 4"},
        {"count", kI32, "4, 8"},
        {"quest_mission_list", kList, "8, 112"}}},
      {&PacketMobHunting::type_desc(),
       12,
       {{"quest_id", kU32, "0, 4"},
        {"mob_gid", kU32, "4, 8"},
        {"max_count", kI16, "8, 10"},
        {"count", kI16, "10, 12"}}},
      {&PacketZcQuestInfo::type_desc(), 5, {{"quest_id", kU32, "0, 4"}, {"active", kBool, "4, 5"}}},
      {&PacketZcMissionHunt::type_desc(),
       30,
       {{"mob_gid", kU32, "0, 4"}, {"hunt_count", kI16, "4, 6"}, {"mob_name", kChars, "6, 30"}}},
      {&PacketZcQuestMissionInfo::type_desc(),
       104,
       {{"quest_id", kU32, "0, 4"},
        {"quest_svr_time", kLong, "4, 8"},
        {"quest_end_time", kLong, "8, 12"},
        {"count", kI16, "12, 14"},
        {"hunt", kList, "14, 44"}}},
  };
  testing::expect_declared(declared);
}

// Ids, lengths and framing as the decoder's catalogue has them; the fields as
// the readers of these messages know them; both written apart from the
// declarations.
TEST(AuctionQuest, CatalogueReadersAndFraming) {
  const testing::CatalogueLine lines[] = {
      {"PacketCzActiveQuest", 0x02b6, 7, 7},
      {"PacketCzAuctionAdd", 0x024d, 12, 12},
      {"PacketCzAuctionAddCancel", 0x024e, 6, 6},
      {"PacketCzAuctionAddItem", 0x024c, 8, 8},
      {"PacketCzAuctionBuy", 0x024f, 10, 10},
      {"PacketCzAuctionCreate", 0x024b, 4, 4},
      {"PacketCzAuctionItemSearch", 0x0251, 34, 34},
      {"PacketCzAuctionReqMyInfo", 0x025c, 4, 4},
      {"PacketCzAuctionReqMySellStop", 0x025d, 6, 6},
      {"PacketCzHuntinglist", 0x0279, 2, 2},
      {"PacketZcAckAuctionAddItem", 0x0256, 5, 5},
      {"PacketZcActiveQuest", 0x02b7, 7, 7},
      {"PacketZcAddQuest", 0x02b3, 107, 107},
      {"PacketZcAllQuestList", 0x02b1, std::nullopt, 8},
      {"PacketZcAllQuestMission", 0x02b2, std::nullopt, 8},
      {"PacketZcAuctionAckMySellStop", 0x025e, 4, 4},
      {"PacketZcAuctionItemReqSearch", 0x0252, std::nullopt, 12},
      {"PacketZcAuctionResult", 0x0250, 3, 3},
      {"PacketZcAuctionWindows", 0x025f, 6, 6},
      {"PacketZcDelQuest", 0x02b4, 6, 6},
      {"PacketZcHuntinglist", 0x027a, std::nullopt, 4},
      {"PacketZcQuestNotifyEffect", 0x0446, 14, 14},
      {"PacketZcUpdateMissionHunt", 0x02b5, std::nullopt, 6},
  };
  const PacketVer versions[] = {0u, 20080827u, testing::kNewest};
  testing::expect_catalogue(lines, versions);
  testing::expect_json_failure(lines, {"PacketCzHuntinglist"});

  const testing::ReadField fields[] = {
      {"PacketCzAuctionCreate", "atype", "i16", 2, 4},
      {"PacketCzAuctionAddItem", "index", "i16", 2, 4},
      {"PacketCzAuctionAddItem", "count", "i32", 4, 8},
      {"PacketCzAuctionAdd", "now_money", "u32", 2, 6},
      {"PacketCzAuctionAdd", "max_money", "u32", 6, 10},
      {"PacketCzAuctionAdd", "delete_hour", "i16", 10, 12},
      {"PacketCzAuctionAddCancel", "auction_id", "u32", 2, 6},
      {"PacketCzAuctionBuy", "auction_id", "u32", 2, 6},
      {"PacketCzAuctionBuy", "money", "u32", 6, 10},
      {"PacketZcAuctionResult", "result", "i8", 2, 3},
      {"PacketCzAuctionItemSearch", "atype", "i16", 2, 4},
      {"PacketCzAuctionItemSearch", "auction_id", "u32", 4, 8},
      {"PacketCzAuctionItemSearch", "name", "char[]", 8, 32},
      {"PacketCzAuctionItemSearch", "page", "u16", 32, 34},
      {"PacketZcAuctionItemReqSearch", "packet_length", "i16", 2, 4},
      {"PacketZcAuctionItemReqSearch", "max_page", "i32", 4, 8},
      {"PacketZcAuctionItemReqSearch", "number", "i32", 8, 12},
      {"PacketZcAckAuctionAddItem", "index", "i16", 2, 4},
      {"PacketZcAckAuctionAddItem", "result", "u8", 4, 5},
      {"PacketCzAuctionReqMyInfo", "atype", "i16", 2, 4},
      {"PacketCzAuctionReqMySellStop", "auction_id", "u32", 2, 6},
      {"PacketZcAuctionAckMySellStop", "result", "i16", 2, 4},
      {"PacketZcAuctionWindows", "atype", "i32", 2, 6},
      {"PacketZcHuntinglist", "packet_length", "i16", 2, 4},
      {"PacketZcAllQuestList", "quest_count", "i32", 4, 8},
      {"PacketZcAllQuestMission", "count", "i32", 4, 8},
      {"PacketZcAddQuest", "quest_id", "u32", 2, 6},
      {"PacketZcAddQuest", "active", "bool", 6, 7},
      {"PacketZcAddQuest", "quest_svr_time", "i32", 7, 11},
      {"PacketZcAddQuest", "quest_end_time", "i32", 11, 15},
      {"PacketZcAddQuest", "count", "i16", 15, 17},
      {"PacketZcDelQuest", "quest_id", "u32", 2, 6},
      {"PacketZcUpdateMissionHunt", "packet_length", "i16", 2, 4},
      {"PacketZcUpdateMissionHunt", "count", "i16", 4, 6},
      {"PacketCzActiveQuest", "quest_id", "u32", 2, 6},
      {"PacketCzActiveQuest", "active", "bool", 6, 7},
      {"PacketZcActiveQuest", "active", "bool", 6, 7},
      {"PacketZcQuestNotifyEffect", "npc_id", "u32", 2, 6},
      {"PacketZcQuestNotifyEffect", "x_pos", "i16", 6, 8},
      {"PacketZcQuestNotifyEffect", "y_pos", "i16", 8, 10},
      {"PacketZcQuestNotifyEffect", "effect", "i16", 10, 12},
      {"PacketZcQuestNotifyEffect", "atype", "i16", 12, 14},
  };
  testing::expect_read_fields(fields);

  const testing::FramedIdentity identities[] = {
      {&PacketCzAuctionCreate::type_desc(), 0x024b, "0x4b02", 4},
      {&PacketCzAuctionAddItem::type_desc(), 0x024c, "0x4c02", 8},
      {&PacketCzAuctionAdd::type_desc(), 0x024d, "0x4d02", 12},
      {&PacketCzAuctionAddCancel::type_desc(), 0x024e, "0x4e02", 6},
      {&PacketCzAuctionBuy::type_desc(), 0x024f, "0x4f02", 10},
      {&PacketZcAuctionResult::type_desc(), 0x0250, "0x5002", 3},
      {&PacketCzAuctionItemSearch::type_desc(), 0x0251, "0x5102", 34},
      {&PacketZcAuctionItemReqSearch::type_desc(), 0x0252, "0x5202", 12, true},
      {&PacketZcAckAuctionAddItem::type_desc(), 0x0256, "0x5602", 5},
      {&PacketCzAuctionReqMyInfo::type_desc(), 0x025c, "0x5c02", 4},
      {&PacketCzAuctionReqMySellStop::type_desc(), 0x025d, "0x5d02", 6},
      {&PacketZcAuctionAckMySellStop::type_desc(), 0x025e, "0x5e02", 4},
      {&PacketZcAuctionWindows::type_desc(), 0x025f, "0x5f02", 6},
      {&PacketCzHuntinglist::type_desc(), 0x0279, "0x7902", 2},
      {&PacketZcHuntinglist::type_desc(), 0x027a, "0x7a02", 4, true},
      {&PacketZcAllQuestList::type_desc(), 0x02b1, "0xb102", 8, true},
      {&PacketZcAllQuestMission::type_desc(), 0x02b2, "0xb202", 8, true},
      {&PacketZcAddQuest::type_desc(), 0x02b3, "0xb302", 107},
      {&PacketZcDelQuest::type_desc(), 0x02b4, "0xb402", 6},
      {&PacketZcUpdateMissionHunt::type_desc(), 0x02b5, "0xb502", 6, true},
      {&PacketCzActiveQuest::type_desc(), 0x02b6, "0xb602", 7},
      {&PacketZcActiveQuest::type_desc(), 0x02b7, "0xb702", 7},
      {&PacketZcQuestNotifyEffect::type_desc(), 0x0446, "0x4604", 14},
  };
  testing::expect_framing(identities, versions);
}

FixtureWriter& hunt(FixtureWriter& w, std::uint32_t mob, std::int16_t count,
                    std::string_view name) {
  return w.u32(mob).i16(count).fixed_text(name, 24);
}

TEST(AuctionQuest, AddedQuestAlwaysHoldsThreeHuntSlots) {
  FixtureWriter w;
  w.u16(0x02b3).u32(7001).u8(1).i32(100).i32(-1).i16(1);
  hunt(w, 1002, 10, "Poring");
  hunt(w, 1113, 5, "Drops");
  hunt(w, 0, 0, "");
  const Bytes wire = w.take();
  ASSERT_EQ(wire.size(), 107u);
  const auto quest = PacketZcAddQuest::from(wire);
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->count, 1);
  ASSERT_EQ(quest->hunt.size(), 3u);
  EXPECT_EQ(quest->hunt[1].mob_gid, 1113u);
  EXPECT_EQ(quest->hunt[1].mob_name, testing::chars_of<24>(U"Drops"));
  EXPECT_NE(display_text(*quest).find(" hunt([] as Vec)[17, 47]: \n  >PacketZcMissionHunt\n"
                                      " mob_gid(unsigned long as u32)[0, 4]: 1002,\n"
                                      " hunt_count(short as i16)[4, 6]: 10,\n"
                                      " mob_name(char[] as char[])[6, 30]: Poring\n  >"),
            std::string::npos);
  // The failure names the first missing field of the slot that does not fit.
  EXPECT_EQ(PacketZcAddQuest::from(std::span(wire).first(106)).error(),
            (DecodeError{83, 107, 106}));

  for (std::string_view text :
       {R"({"count": "2"})", R"({"count": "2", "hunt": [{"mob_gid": 1}]})"}) {
    auto parsed = *read_json<PacketZcAddQuest>(text);
    EXPECT_TRUE(parsed.hunt.empty()) << text;
    parsed.fill_raw();
    EXPECT_EQ(parsed.raw(), bytes_of({0xB3, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}))
        << text;
    EXPECT_EQ(parsed.to_json(0).find("hunt"), std::string::npos) << text;
  }
}

// A mission read with its three slots can be given a fourth: written, it
// keeps all four, and so does the list that carries it.
TEST(AuctionQuest, MissionWrittenWithFourHuntRecords) {
  FixtureWriter w;
  w.u32(7001).i32(1).i32(2).i16(4);
  for (std::uint32_t mob : {1002u, 1003u, 1004u}) hunt(w, mob, 1, "m");
  const Bytes wire = w.take();
  auto mission = *PacketZcQuestMissionInfo::from(wire);
  std::vector<PacketZcMissionHunt> four = mission.hunt;
  four.push_back(four.front());
  four.back().mob_gid = 1005;
  mission.set_hunt(four);
  mission.fill_raw();
  ASSERT_EQ(mission.raw().size(), 134u);
  EXPECT_EQ(mission.raw()[104], 0xED);  // 1005
  EXPECT_EQ(mission.hunt_raw.size(), 4u);

  PacketZcAllQuestMission list;
  list.packet_length = 112;
  list.count = 1;
  list.set_quest_mission_list({mission});
  list.fill_raw();
  ASSERT_EQ(list.raw().size(), 8u + 134u);
  EXPECT_EQ(Bytes(list.raw().begin() + 8, list.raw().end()),
            Bytes(mission.raw().begin(), mission.raw().end()));
  EXPECT_EQ(list.raw()[2], 112);
}

TEST(AuctionQuest, ListsHoldWholeRecords) {
  const testing::ListCountCase cases[] = {
      {&PacketZcAllQuestMission::type_desc(), 111, 0},
      {&PacketZcAllQuestMission::type_desc(), 8 + 2 * 104 + 50, 2},
      {&PacketZcAllQuestList::type_desc(), 8, 0},
      {&PacketZcAllQuestList::type_desc(), 12, 0},
      {&PacketZcAllQuestList::type_desc(), 18, 2},
      {&PacketZcAllQuestList::type_desc(), 20, 2},
      {&PacketZcUpdateMissionHunt::type_desc(), 6, 0},
      {&PacketZcUpdateMissionHunt::type_desc(), 17, 0},
      {&PacketZcUpdateMissionHunt::type_desc(), 30, 2},
      {&PacketZcUpdateMissionHunt::type_desc(), 41, 2},
      {&PacketZcHuntinglist::type_desc(), 16, 1},
      {&PacketZcAuctionItemReqSearch::type_desc(), 94, 0},
      {&PacketZcAuctionItemReqSearch::type_desc(), 12 + 2 * 83 + 40, 2},
  };
  testing::expect_list_counts(cases);
  for (const TypeDesc* type :
       {&PacketZcAllQuestList::type_desc(), &PacketZcHuntinglist::type_desc(),
        &PacketZcUpdateMissionHunt::type_desc(), &PacketZcAuctionItemReqSearch::type_desc()}) {
    const Bytes short_head(codec::base_len(*type, 0) - 1, 0);
    EXPECT_FALSE(type->decode(short_head, 0)) << type->name;
  }

  // Each mission brings its own three hunt records.
  FixtureWriter missions;
  missions.u16(0x02b2).i16(216).i32(9);
  for (std::uint32_t quest : {1u, 2u}) {
    missions.u32(quest).i32(0).i32(0).i16(3);
    for (std::uint32_t mob : {10u, 20u, 30u}) hunt(missions, quest * 100 + mob, 1, "m");
  }
  missions.zeros(50);
  const auto list = PacketZcAllQuestMission::from(missions.take());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->count, 9);
  ASSERT_EQ(list->quest_mission_list.size(), 2u);
  for (const PacketZcQuestMissionInfo& mission : list->quest_mission_list) {
    ASSERT_EQ(mission.hunt.size(), 3u);
    EXPECT_EQ(mission.hunt_raw.size(), 3u);
    EXPECT_EQ(mission.hunt[2].mob_gid, mission.quest_id * 100 + 30);
  }

  // The count field is kept as sent and written as held.
  FixtureWriter update;
  update.u16(0x02b5).i16(30).i16(5).u32(1).u32(2).i16(3).i16(4).u32(5).u32(6).i16(7).i16(8);
  auto hunts = *PacketZcUpdateMissionHunt::from(update.take());
  EXPECT_EQ(hunts.count, 5);
  ASSERT_EQ(hunts.mob_hunt_list.size(), 2u);
  hunts.fill_raw();
  EXPECT_EQ(hunts.raw()[4], 5);
  EXPECT_EQ(hunts.raw().size(), 30u);
  const auto none = PacketZcUpdateMissionHunt::from(bytes_of({0xB5, 0x02, 6, 0, 3, 0}));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->count, 3);
  EXPECT_TRUE(none->mob_hunt_list.empty());
}

TEST(AuctionQuest, HuntUpdatePrinted) {
  const auto update = PacketZcUpdateMissionHunt::from(
      FixtureWriter().u16(0x02b5).i16(18).i16(1).u32(7001).u32(1002).i16(10).i16(3).take());
  ASSERT_TRUE(update);
  EXPECT_EQ(display_text(*update),
            "PacketZcUpdateMissionHunt\n"
            " packet_id(short as i16)[0, 2]: 0XB502,\n"
            " packet_length(short as i16)[2, 4]: 18,\n"
            " count(short as i16)[4, 6]: 1,\n"
            " mob_hunt_list([] as Vec)[6, 18]: \n"
            "  >PacketMobHunting\n"
            " quest_id(unsigned long as u32)[0, 4]: 7001,\n"
            " mob_gid(unsigned long as u32)[4, 8]: 1002,\n"
            " max_count(short as i16)[8, 10]: 10,\n"
            " count(short as i16)[10, 12]: 3");
  EXPECT_EQ(update->to_json(0),
            "{\n\"packet_id\": \"0xb502\",\n\"packet_length\": 18,\n\"count\": 1\n}");

  // The list labels do not follow the number of records.
  const auto empty = PacketZcHuntinglist::from(bytes_of({0x7A, 0x02, 0x04, 0x00}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(display_text(*empty).ends_with(" hunting_list([] as Vec)[4, 16]: "));
  EXPECT_TRUE(debug_text(*empty).ends_with(" hunting_list[4, 16]: \"[]\" }"));
  Bytes two = FixtureWriter().u16(0x02b5).i16(30).i16(2).zeros(24).take();
  EXPECT_NE(debug_text(*PacketZcUpdateMissionHunt::from(two)).find("mob_hunt_list[6, 18]: \"[["),
            std::string::npos);
}

TEST(AuctionQuest, SearchResultsCarryCards) {
  FixtureWriter w;
  w.u16(0x0252).i16(500).i32(3).i32(77);
  w.u32(0xFFFFFFFFu).fixed_text("abc", 24).u16(1201).i32(4).i16(-1).u8(2).u8(1).u8(255);
  w.u16(4001).u16(0).u16(4002).u16(0xFFFF).i32(1000).i32(-5).fixed_text("Buyer", 24).i32(9);
  w.zeros(5);
  const Bytes wire = w.take();
  auto search = *PacketZcAuctionItemReqSearch::from(wire);
  EXPECT_EQ(search.number, 77);
  EXPECT_EQ(search.packet_length, 500);
  ASSERT_EQ(search.auction_item_list.size(), 1u);
  EXPECT_EQ(search.raw().size(), 95u);
  const AuctionItemSearchInfo& found = search.auction_item_list[0];
  EXPECT_EQ(found.slot.card3, 4002);
  EXPECT_EQ(found.slot.card4, 0xFFFF);
  EXPECT_EQ(found.slot.raw(), Bytes(wire.begin() + 12 + 39, wire.begin() + 12 + 47));
  EXPECT_EQ(found.now_price, 1000);
  EXPECT_FALSE(found.is_identified);
  EXPECT_EQ(found.is_identified_raw[0], 2);
  const std::string text = display_text(search);
  EXPECT_NE(text.find(" auction_item_list([] as Vec)[12, 95]: \n  >AuctionItemSearchInfo\n"
                      " auction_id(unsigned long as u32)[0, 4]: 4294967295,\n"
                      " seller_name(char[] as char[])[4, 28]: abc,\n"),
            std::string::npos);
  EXPECT_NE(text.find(" count(short as i16)[34, 36]: -1,\n"
                      " is_identified(bool as bool)[36, 37]: false,\n"
                      " is_damaged(bool as bool)[37, 38]: true,\n"
                      " refining_level(unsigned char as u8)[38, 39]: 255,\n"
                      " slot(struct as Struct)[39, 47]: EQUIPSLOTINFO\n"
                      " card1(unsigned short as u16)[0, 2]: 4001,\n"),
            std::string::npos);
  EXPECT_NE(text.find(" card4(unsigned short as u16)[6, 8]: 65535,\n"
                      " now_price(int as i32)[47, 51]: 1000,\n"),
            std::string::npos);

  // Written back: the flag byte 2 becomes 0, every other byte as read.
  search.fill_raw();
  Bytes expected(wire.begin(), wire.begin() + 95);
  expected[12 + 36] = 0;
  EXPECT_EQ(search.raw(), expected);
}

TEST(AuctionQuest, JsonReaders) {
  const auto buy = read_json<PacketCzAuctionBuy>(R"({"packet_id": "0x0101", "auction_id": "5"})");
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->packet_id, 0x024f);
  EXPECT_EQ(buy->money, 0u);
  const auto result = read_json<PacketZcAuctionResult>(R"({"result": "-128"})");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->result, -128);
  const auto search = read_json<PacketZcAuctionItemReqSearch>(
      R"({"number": "3", "auction_item_list": [{"auction_id": 1}]})");
  ASSERT_TRUE(search);
  EXPECT_TRUE(search->auction_item_list.empty());
  const auto record =
      read_json<AuctionItemSearchInfo>(R"({"is_damaged": "true", "slot": {"card1": 1}})");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->is_damaged);
  EXPECT_EQ(record->slot.card1, 0);

  testing::expect_json_error<PacketCzAuctionBuy>(R"({"money": "-1"})",
                                                 "Invalid value -1 for money");
  testing::expect_json_error<PacketCzAuctionAddCancel>(R"({"auction_id": "-1"})",
                                                       "Invalid value -1 for auction_id");
  testing::expect_json_error<PacketZcAuctionResult>(R"({"result": "128"})",
                                                    "Invalid value 128 for result");
  testing::expect_json_error<PacketZcAckAuctionAddItem>(R"({"result": "256"})",
                                                        "Invalid value 256 for result");
  testing::expect_json_error<PacketCzAuctionItemSearch>(R"({"page": "65536"})",
                                                        "Invalid value 65536 for page");
  testing::expect_json_error<AuctionItemSearchInfo>(R"({"is_identified": "yes"})",
                                                    "Invalid value yes for is_identified");
  testing::expect_json_error<PacketZcAddQuest>(R"({"active": "1"})", "Invalid value 1 for active");
  testing::expect_json_error<PacketZcAllQuestList>(R"({"quest_count": "x"})",
                                                   "Invalid value x for quest_count");
  testing::expect_json_error<PacketZcQuestNotifyEffect>(R"({"npc_id": "1", "x_pos": "40000"})",
                                                        "Invalid value 40000 for x_pos");
}

}  // namespace
}  // namespace kelvanor::packets::auction_quest_test
